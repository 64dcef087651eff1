/*
 * Answers questions about the machine from uname, sysfs, the environment and the network
 * interfaces, keeps an identifier of the install on disk, and hands addresses to the desktop's
 * opener. Most queries are stateless and fall back to an empty or zero value. The identifier lives
 * in two files, each with a check, so that one can restore the other. Opening an address reports
 * back in two steps: the return value says whether the opener started, and a shared flag tells
 * later whether it failed.
 */
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/DeviceFolders.h"
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The program has to declare this itself; OpenURL passes it on so that the opener inherits the
// environment.
extern char** environ;

namespace host
{
    namespace
    {
        const size_t kIdentifierDigits = 32;

        // The casts matter: isspace is undefined for the negative values a plain char may hold in
        // non-ASCII text.
        std::string Trimmed(std::string text)
        {
            while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
                text.pop_back();
            size_t start = 0;
            while (start < text.size() && isspace(static_cast<unsigned char>(text[start])))
                ++start;
            return text.substr(start);
        }

        // Returns at most the first 256 bytes, and an empty text for a file that can not be
        // opened.
        std::string ReadSmallFile(const char* path)
        {
            std::string text;
            if (FILE* file = fopen(path, "rb"))
            {
                char buffer[256];
                size_t count = fread(buffer, 1, sizeof(buffer), file);
                text.assign(buffer, count);
                fclose(file);
            }
            return text;
        }

        utsname SystemNames()
        {
            utsname names = {};
            // On failure every field is an empty string, which the callers pass on or replace.
            if (uname(&names) != 0)
                memset(&names, 0, sizeof(names));
            return names;
        }

        // Upper-case digits are refused, since MakeIdentifier writes lower-case ones.
        bool IsIdentifier(const std::string& text)
        {
            if (text.size() != kIdentifierDigits)
                return false;
            for (char c : text)
                if (!isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f'))
                    return false;
            return true;
        }

        // Turns 16 random bytes into 32 digits. Empty when the system gives fewer bytes than
        // asked, which the caller must check for.
        std::string MakeIdentifier()
        {
            unsigned char bytes[kIdentifierDigits / 2];
            if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
                return std::string();
            std::string text;
            char digits[3];
            for (unsigned char byte : bytes)
            {
                // Two digits even for small values, 10 becoming "0a"; otherwise the length would
                // vary and IsIdentifier would reject the result.
                snprintf(digits, sizeof(digits), "%02x", byte);
                text += digits;
            }
            return text;
        }

        // The number at the start of text (0 when none) and the rest after one '.'.
        long NextVersionNumber(const char*& text)
        {
            // Moves the caller's pointer along. "5.15.0-91-generic" yields 5, 15 and 0 in three
            // calls, the last one skipping "-91-generic"; at the end of the text it yields 0 and
            // stays there.
            long number = 0;
            while (isdigit(static_cast<unsigned char>(*text)))
                number = number * 10 + (*text++ - '0');
            while (*text != 0 && *text != '.')
                ++text;
            if (*text == '.')
                ++text;
            return number;
        }

        // Compares number by number, so 5.10 is above 5.9. A version that runs out counts as
        // zeros, which makes "5.4" equal to "5.4.0".
        int CompareVersions(const char* a, const char* b)
        {
            while (*a != 0 || *b != 0)
            {
                long x = NextVersionNumber(a), y = NextVersionNumber(b);
                if (x != y)
                    return x < y ? -1 : 1;
            }
            return 0;
        }

        // "pt_BR.UTF-8" becomes "pt-BR". "C.UTF-8" is cut to "C" first and so names no language,
        // giving an empty text.
        std::string LanguageOfLocale(std::string locale)
        {
            locale = locale.substr(0, locale.find_first_of(".@"));
            if (locale.empty() || locale == "C" || locale == "POSIX")
                return std::string();
            for (char& c : locale)
                if (c == '_')
                    c = '-';
            return locale;
        }
    }

    std::string GetMachineModel()
    {
        std::string product = Trimmed(ReadSmallFile("/sys/devices/virtual/dmi/id/product_name"));
        // Machines without this firmware entry report the processor architecture instead.
        return product.empty() ? SystemNames().machine : product;
    }

    // The tests run from the narrowest to the widest: whole names, then families, then any other
    // name of the three product lines. Moving the wide ones up would swallow the rest.
    int DeviceGenerationFromModel(const std::string& model)
    {
        struct Exact
        {
            const char* model;
            int generation;
        };
        static const Exact exact[] = {
            { "iPhone1,1", 1 }, { "iPhone1,2", 2 }, { "iPhone2,1", 3 }, { "iPod1,1", 4 },
            { "iPod2,1", 5 },   { "iPod3,1", 6 },   { "iPod4,1", 9 },   { "iPad1,1", 7 },
        };
        for (const Exact& entry : exact)
            if (model == entry.model)
                return entry.generation;
        auto startsWith = [&model](const char* prefix) { return model.rfind(prefix, 0) == 0; };
        // Families whose generation depends only on the number before the comma, and the iPads
        // that also look at the number after it.
        static const Exact families[] = { { "iPhone3,", 8 }, { "iPhone4,", 11 }, { "iPhone5,", 13 }, { "iPod5,", 14 } };
        // The comma belongs to the prefix, so "iPhone30,1" does not pass for the "iPhone3,"
        // family.
        for (const Exact& entry : families)
            if (startsWith(entry.model))
                return entry.generation;
        // Offset 6 is just past the comma: "iPad2,4" gives 10 and "iPad2,5" gives 15.
        if (startsWith("iPad2,"))
            return atoi(model.c_str() + 6) >= 5 ? 15 : 10;
        if (startsWith("iPad3,"))
            return atoi(model.c_str() + 6) >= 4 ? 16 : 12;
        // Reached by names the tables lack, such as "iPhone6,1". A model that starts with none of
        // the three names ends at 0.
        if (startsWith("iPhone"))
            return 10001;
        if (startsWith("iPad"))
            return 10002;
        if (startsWith("iPod"))
            return 10003;
        return 0;
    }

    std::string GetSystemName()
    {
        std::string name = SystemNames().sysname;
        return name.empty() ? "Linux" : name;
    }

    std::string GetSystemVersion() { return SystemNames().release; }

    std::string GetDeviceName() { return SystemNames().nodename; }

    std::string GetProcessorArchitecture() { return SystemNames().machine; }

    // The minimum is included and the maximum is not: from "5.4" to "6", version 5.4.0 is inside
    // and 6.0 is outside.
    bool IsVersionInRange(const std::string& version, const char* minimum, const char* maximum)
    {
        return CompareVersions(version.c_str(), minimum) >= 0 && CompareVersions(version.c_str(), maximum) < 0;
    }

    // The most preferred comes first: the entries of LANGUAGE in order, then one language from the
    // locale variables. Repeats stay in, so LANGUAGE=de_DE with LANG=de_DE.UTF-8 gives "de-DE"
    // twice.
    std::vector<std::string> GetPreferredLanguages()
    {
        std::vector<std::string> languages;
        if (const char* list = getenv("LANGUAGE"))
        {
            std::string text = list;
            for (size_t start = 0; start <= text.size();)
            {
                size_t colon = text.find(':', start);
                if (colon == std::string::npos)
                    colon = text.size();
                std::string language = LanguageOfLocale(text.substr(start, colon - start));
                if (!language.empty())
                    languages.push_back(language);
                start = colon + 1;
            }
        }
        for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
            if (const char* value = getenv(variable); value != nullptr && value[0] != 0)
            {
                std::string language = LanguageOfLocale(value);
                if (!language.empty())
                    languages.push_back(language);
                // The first variable with a value decides even if it names no language: with
                // LC_ALL=C, LANG is not consulted.
                break;
            }
        return languages;
    }

    int GetSystemMemoryMB()
    {
        struct sysinfo info = {};
        if (sysinfo(&info) != 0)
            return 0;
        // totalram counts units of mem_unit bytes. Widening before the product avoids an overflow
        // where long has 32 bits; the shift by 20 turns 8589934592 bytes into 8192.
        unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
        return static_cast<int>(bytes >> 20);
    }

    // Judges by the interfaces alone and sends nothing, so a positive answer means a link is up,
    // not that a server can be reached. A local link wins when both kinds are present.
    InternetReachability GetInternetReachability()
    {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return kNotReachable;
        bool local = false, carrier = false;
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        {
            const unsigned flags = entry->ifa_flags;
            // An interface may be listed without an address, so the null test has to come before
            // the family is read.
            if (entry->ifa_addr == nullptr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
                continue;
            const int family = entry->ifa_addr->sa_family;
            if (family != AF_INET && family != AF_INET6)
                continue;
            const std::string name = entry->ifa_name;
            // Every point-to-point link counts as the carrier's, whatever its name.
            if ((flags & IFF_POINTOPOINT) || name.rfind("wwan", 0) == 0 || name.rfind("ppp", 0) == 0)
                carrier = true;
            else
                local = true;
        }
        freeifaddrs(list);
        return local ? kReachableViaLocalAreaNetwork : carrier ? kReachableViaCarrierDataNetwork : kNotReachable;
    }

    double GetTimeSinceStartup()
    {
        // Time runs from the first call, which sets this, so that call returns nearly 0. The
        // steady clock is not moved when the system time is changed.
        static const auto start = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    namespace
    {
        // A kept identifier is "<digits>:<check>", the check being the FNV-1a hash of the digits
        // in 8 hexadecimal digits, so that a flipped or cut one is told from the real one; files
        // of before the check hold the digits alone.
        const char kCopySuffix[] = ".copy";
        const char kDamagedSuffix[] = ".damaged";

        // Unsigned arithmetic wraps at 32 bits as the hash requires. Any change to the result
        // would make identifiers already on disk read as damaged.
        std::string IdentifierCheck(const std::string& identifier)
        {
            uint32_t hash = 2166136261u;
            for (char c : identifier)
                hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
            char digits[9];
            snprintf(digits, sizeof(digits), "%08x", hash);
            return digits;
        }

        std::string KeptIdentifier(const std::string& identifier)
        {
            return identifier + ":" + IdentifierCheck(identifier);
        }

        // What one file turned out to hold. Only kOlder, the digits alone, and kChecked come with
        // a usable identifier; an empty file is kDamaged, not kMissing.
        enum class Kept
        {
            kMissing,
            kUnreadable,
            kDamaged,
            kOlder,
            kChecked,
        };

        // Sets identifier even for a damaged file, so callers must go by the returned state.
        Kept ReadKeptIdentifier(const std::string& path, std::string& identifier)
        {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            // Only a path that does not exist counts as missing. Everything else, a symbolic link
            // included because of O_NOFOLLOW, is unreadable and keeps a new identifier from being
            // made in its place.
            if (fd < 0)
                return errno == ENOENT || errno == ENOTDIR ? Kept::kMissing : Kept::kUnreadable;
            // 68 bytes, while a full line has 32 + 1 + 8 + 1 = 42, so text after the check is read
            // too and fails the comparison.
            char buffer[kIdentifierDigits * 2 + 4];
            ssize_t count = read(fd, buffer, sizeof(buffer));
            fchmod(fd, 0600);
            close(fd);
            if (count < 0)
                return Kept::kUnreadable;
            std::string text = Trimmed(std::string(buffer, static_cast<size_t>(count)));
            const size_t colon = text.find(':');
            identifier = text.substr(0, colon);
            if (!IsIdentifier(identifier))
                return Kept::kDamaged;
            if (colon == std::string::npos)
                return Kept::kOlder;
            return text.substr(colon + 1) == IdentifierCheck(identifier) ? Kept::kChecked : Kept::kDamaged;
        }

        // Writes a temporary file beside the target and renames it over the target, so a crash
        // leaves either the former content or the complete new one.
        bool WriteKeptIdentifier(const std::string& path, const std::string& identifier)
        {
            std::string temporary = path + ".tmp";
            if (!CreateParentFolders(path))
                return false;
            int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
                return false;
            std::string line = KeptIdentifier(identifier) + "\n";
            // The mode given to open applies only to a file it creates, hence fchmod for a
            // leftover temporary. fsync comes before the rename so that the name does not reach
            // the disk ahead of the content.
            bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                      fchmod(fd, 0600) == 0 && fsync(fd) == 0;
            // close is the left operand so that it runs even after a failed write.
            ok = close(fd) == 0 && ok;
            if (!ok || rename(temporary.c_str(), path.c_str()) != 0)
            {
                unlink(temporary.c_str());
                return false;
            }
            return true;
        }

        // A damaged file is kept beside, never written over: its owner may still mend it.
        void SetAside(const std::string& path)
        {
            std::string aside = path + kDamagedSuffix;
            // Looks for a free name, ".damaged", ".damaged1", ".damaged2" and so on, since rename
            // would replace an earlier one.
            for (int n = 1; access(aside.c_str(), F_OK) == 0; ++n)
                aside = path + kDamagedSuffix + std::to_string(n);
            if (rename(path.c_str(), aside.c_str()) == 0)
                fprintf(stderr, "The device identifier file %s is damaged: kept aside as %s\n", path.c_str(),
                        aside.c_str());
        }
    }

    // Reads both files, settles on one identifier, then brings both files in line with it. The
    // main file wins when both are good. An empty result means that no identifier could be read or
    // stored, and callers must be ready for it.
    std::string ReadOrCreateInstallIdentifier(const std::string& path)
    {
        const std::string copyPath = path + kCopySuffix;
        std::string identifier, copied;
        const Kept kept = ReadKeptIdentifier(path, identifier);
        const Kept copy = ReadKeptIdentifier(copyPath, copied);
        const bool keptGood = kept == Kept::kChecked || kept == Kept::kOlder;
        const bool copyGood = copy == Kept::kChecked || copy == Kept::kOlder;
        if (!keptGood && copyGood)
            identifier = copied;
        if (!keptGood && !copyGood)
        {
            // One unreadable file is enough to stop here, even if the other is missing or damaged:
            // it may still hold the real identifier.
            if (kept == Kept::kUnreadable || copy == Kept::kUnreadable)
            {
                // Another identifier would lose every save enciphered under this one for good.
                fprintf(stderr,
                        "The device identifier file %s cannot be read (%s): the game runs without its saves "
                        "until it can\n",
                        path.c_str(), kept == Kept::kUnreadable ? "the file" : "its copy");
                return std::string();
            }
            if (kept == Kept::kDamaged || copy == Kept::kDamaged)
                fprintf(stderr, "The device identifier is damaged beyond repair: the saves made under it are kept, and "
                                "this device is a new one to the game and its servers\n");
            identifier = MakeIdentifier();
            if (identifier.empty())
                return identifier;
        }
        // Each copy that is not the checked identifier is made so, a damaged one set aside first;
        // one that cannot be read is left as it is.
        bool held = keptGood || copyGood;
        const std::pair<const std::string*, Kept> files[] = { { &path, kept }, { &copyPath, copy } };
        for (const auto& [file, state] : files)
        {
            // A checked main file matches by definition; a checked copy is compared, and one with
            // different digits is set aside and rewritten. An older file falls through and is
            // rewritten in place to gain its check.
            if (state == Kept::kUnreadable ||
                (state == Kept::kChecked && (file == &path ? identifier : copied) == identifier))
                continue;
            if (state == Kept::kDamaged || (state == Kept::kChecked))
                SetAside(*file);
            // The call stands on the left so that an earlier success does not skip it.
            held = WriteKeptIdentifier(*file, identifier) || held;
        }
        // A new identifier that reached neither file is withheld, because the next run would make
        // a different one.
        return held ? identifier : std::string();
    }

    namespace
    {
        bool HasScheme(const std::string& url, std::initializer_list<const char*> schemes)
        {
            for (const char* scheme : schemes)
            {
                const size_t length = strlen(scheme);
                // The explicit length 3 keeps the leading NUL in the set. A NUL inside the address
                // would cut it short when it is passed on as a C string.
                if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0)
                    return url.find_first_of(std::string("\0\n\r", 3)) == std::string::npos;
            }
            return false;
        }
    }

    namespace
    {
        // Atomic because the waiting threads set it while another thread may be taking it.
        std::atomic<bool> s_OpenerFailed { false };
    }

    bool IsOpenableURL(const std::string& url) { return HasScheme(url, { "http://", "https://", "mailto:" }); }

    bool IsWebAddress(const std::string& url) { return HasScheme(url, { "http://", "https://" }); }

    // True means only that the opener was started. If it later exits with an error, that shows up
    // through TakeOpenerFailure; a refused address returns false without setting the flag.
    bool OpenURL(const std::string& url)
    {
        if (!IsOpenableURL(url))
            return false;
        char opener[] = "xdg-open";
        // The argument array takes writable strings, hence the copies. The address travels as a
        // single argument with no shell in between.
        std::string argument = url;
        char* arguments[] = { opener, argument.data(), nullptr };
        pid_t child = 0;
        // Returns an error number directly instead of setting errno; anything but 0 means no child
        // was started.
        if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0)
        {
            s_OpenerFailed = true;
            return false;
        }
        // The opener may run as long as the browser it starts: a thread of its own waits for it, so
        // the caller goes on and no ended opener stays behind as a zombie.
        std::thread([child] {
            int status = 0;
            pid_t ended = -1;
            // A signal may interrupt the wait, in which case it is simply repeated.
            while ((ended = waitpid(child, &status, 0)) == -1 && errno == EINTR)
            {
            }
            // Death by a signal counts as a failure just as a non-zero exit code does.
            if (ended == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                s_OpenerFailed = true;
        }).detach();
        return true;
    }

    // Reads and clears in one step, so a failure set by a waiting thread at the same moment is not
    // lost. Several failures between two calls are reported as one.
    bool TakeOpenerFailure() { return s_OpenerFailed.exchange(false); }
}
