/*
 * Turns the store's typed values into escaped lines of text and back, and keeps them in one file.
 * Read fills m_Values from that file, with ParseValue and Unescape undoing what Save and
 * AppendEscaped wrote, and Load around it records how it went. Save looks at that outcome before
 * it replaces anything, and compares its new text with m_FileText to skip a needless write. Load
 * has to come before Save, since it sets the path. The process's own store is built and loaded on
 * first use and kept in StandardStore until it is reset.
 */
#include "Platform/Host/UserDefaults.h"
#include "Platform/Host/DeviceFolders.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
    namespace
    {
        const char kHeader[] = "MorvaskUserDefaults 1\n";
        // Preferences are small; anything larger is not ours.
        const long kMaximumFileSize = 16 << 20;

        // A tab parts the fields of a line and a newline ends it, so neither may stand raw in a
        // key or a text. The backslash is doubled as well, or a text of a backslash and an n would
        // read back as a newline.
        void AppendEscaped(std::string& out, const std::string& text)
        {
            for (char c : text)
                switch (c)
                {
                case '\\': out += "\\\\"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += c;
                }
        }

        // Fails on a backslash at the very end and on an escape AppendEscaped does not write; out
        // then holds what was decoded so far, and the callers drop it.
        bool Unescape(const std::string& text, std::string& out)
        {
            out.clear();
            for (size_t i = 0; i < text.size(); ++i)
            {
                if (text[i] != '\\')
                {
                    out += text[i];
                    continue;
                }
                // Steps onto the character after the backslash; the loop's own increment then
                // passes it.
                if (++i == text.size())
                    return false;
                switch (text[i])
                {
                case '\\': out += '\\'; break;
                case 't': out += '\t'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                default: return false;
                }
            }
            return true;
        }

        // The type letter picks the parser, and value is assigned only when the whole text was
        // accepted.
        bool ParseValue(char type, const std::string& text, UserDefaults::Value& value)
        {
            const char* begin = text.c_str();
            char* end = nullptr;
            // strtol tells of overflow through errno, which a success does not reset, so an older
            // error would fail a good number.
            errno = 0;
            switch (type)
            {
            case 'i': {
                long number = strtol(begin, &end, 10);
                // An empty text needs its own test: strtol stops at once on the terminator, which
                // looks like a complete number. The range test matters where long is wider than
                // int: 3000000000 parses but is refused.
                if (text.empty() || *end != 0 || errno != 0 || number < INT32_MIN || number > INT32_MAX)
                    return false;
                value = static_cast<int>(number);
                return true;
            }
            case 'f': {
                float number = strtof(begin, &end);
                if (text.empty() || *end != 0)
                    return false;
                value = number;
                return true;
            }
            case 's': {
                std::string unescaped;
                if (!Unescape(text, unescaped))
                    return false;
                value = std::move(unescaped);
                return true;
            }
            default: return false;
            }
        }

        // kLoaded with the contents, kMissing, kUnreadable when the system could not read the file,
        // kDamaged when it is too large to be ours.
        UserDefaults::LoadResult ReadWholeFile(const std::string& path, std::string& contents, std::string& error)
        {
            FILE* file = fopen(path.c_str(), "rb");
            if (file == nullptr)
            {
                // Kept at once, because later library calls may change errno.
                const int reason = errno;
                error = strerror(reason);
                // A path through a file names no file either.
                return reason == ENOENT || reason == ENOTDIR ? UserDefaults::kMissing : UserDefaults::kUnreadable;
            }
            std::unique_ptr<FILE, int (*)(FILE*)> closer(file, &fclose);
            char buffer[4096];
            size_t count;
            while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
            {
                contents.append(buffer, count);
                // Tested after each block, so memory use passes the limit by one buffer at most; a
                // file of exactly 16777216 bytes is still accepted.
                if (static_cast<long>(contents.size()) > kMaximumFileSize)
                {
                    error = "larger than 16 MB";
                    return UserDefaults::kDamaged;
                }
            }
            if (ferror(file))
            {
                error = strerror(errno);
                return UserDefaults::kUnreadable;
            }
            return UserDefaults::kLoaded;
        }

        std::unique_ptr<UserDefaults>& StandardStore()
        {
            static std::unique_ptr<UserDefaults> store;
            return store;
        }
    }

    UserDefaults::LoadResult UserDefaults::Load(const std::string& path, std::string& error)
    {
        // Read returns from several places; recording the result here covers them all, and Save
        // depends on it.
        m_LoadResult = Read(path, error);
        m_LoadError = m_LoadResult == kDamaged || m_LoadResult == kUnreadable ? error : std::string();
        return m_LoadResult;
    }

    UserDefaults::LoadResult UserDefaults::Read(const std::string& path, std::string& error)
    {
        // Set before anything can fail, so a missing or damaged file can still be created or
        // replaced by Save.
        m_Path = path;
        m_Values.clear();
        // Text built by Save starts with the header and is never empty, so after a failed load it
        // cannot match this and pass for already written.
        m_FileText.clear();
        std::string contents;
        if (const LoadResult read = ReadWholeFile(path, contents, error); read != kLoaded)
            return read;
        if (contents.compare(0, sizeof(kHeader) - 1, kHeader) != 0)
        {
            error = "not a preferences file";
            return kDamaged;
        }
        size_t lineNumber = 1;
        for (size_t start = sizeof(kHeader) - 1; start < contents.size(); ++lineNumber)
        {
            size_t end = contents.find('\n', start);
            if (end == std::string::npos)
            {
                error = "line " + std::to_string(lineNumber + 1) + " is cut off";
                m_Values.clear();
                return kDamaged;
            }
            std::string line = contents.substr(start, end - start);
            start = end + 1;
            // For the line i, tab, volume, tab, 7 the second tab is at 8: the key is the 6
            // characters from 2, and the value is what follows the tab. On a line shorter than 2
            // the search finds nothing.
            size_t tab = line.find('\t', 2);
            std::string key;
            Value value;
            if (line.size() < 3 || line[1] != '\t' || tab == std::string::npos ||
                !Unescape(line.substr(2, tab - 2), key) || !ParseValue(line[0], line.substr(tab + 1), value))
            {
                error = "line " + std::to_string(lineNumber + 1) + " is not a typed key and value";
                m_Values.clear();
                return kDamaged;
            }
            // A key that occurs twice keeps its last value.
            m_Values[key] = std::move(value);
        }
        m_FileText = std::move(contents);
        return kLoaded;
    }

    bool UserDefaults::Save(std::string& error) const
    {
        if (m_Path.empty())
        {
            error = "no user data folder is known (HOME is not set)";
            return false;
        }
        if (m_LoadResult == kUnreadable)
        {
            error = m_Path + " could not be read, so it is not replaced";
            return false;
        }
        std::string text = kHeader;
        // The map goes through its keys in sorted order, so equal values give equal text and the
        // comparison with m_FileText works. A file whose lines are in another order is rewritten
        // once.
        for (const auto& [key, value] : m_Values)
        {
            // The letters follow the order of the types in Value: index 0 is int, 1 float, 2
            // string. Reordering the variant would change the file format.
            text += "ifs"[value.index()];
            text += '\t';
            AppendEscaped(text, key);
            text += '\t';
            if (const int* number = std::get_if<int>(&value))
                text += std::to_string(*number);
            else if (const float* real = std::get_if<float>(&value))
            {
                char buffer[32];
                // Nine significant digits are enough for a float to read back as the same value.
                snprintf(buffer, sizeof(buffer), "%.9g", *real);
                text += buffer;
            }
            else
                AppendEscaped(text, std::get<std::string>(value));
            text += '\n';
        }
        // The player saves on every pause and at its end, mostly nothing new; the write's flush to the
        // disk is what costs.
        if (text == m_FileText)
            return true;
        if (!CreateParentFolders(m_Path))
        {
            error = "cannot create the folder of " + m_Path + ": " + strerror(errno);
            return false;
        }
        std::string temporary = m_Path + ".tmp";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            error = "cannot write " + temporary + ": " + strerror(errno);
            return false;
        }
        size_t written = 0;
        while (written < text.size())
        {
            // A write may take just part of the text, so the loop goes on from written; an
            // interrupted call is tried again.
            ssize_t count = write(fd, text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            written += static_cast<size_t>(count);
        }
        // The flush comes before the rename, so the real name is not given to contents that have
        // yet to reach the disk.
        bool ok = written == text.size() && fsync(fd) == 0;
        int savedErrno = errno;
        // close stands first so that the descriptor is released even when the write failed.
        ok = close(fd) == 0 && ok;
        if (!ok || rename(temporary.c_str(), m_Path.c_str()) != 0)
        {
            // If ok is still true here, it was the rename that failed, and errno is its reason.
            error = "cannot write " + m_Path + ": " + strerror(ok ? errno : savedErrno);
            unlink(temporary.c_str());
            return false;
        }
        // Remembered after the rename alone, so a failed save is tried in full the next time.
        m_FileText = std::move(text);
        return true;
    }

    // The pointer lasts until its key is removed or the values are cleared or loaded again;
    // setting another key does not move it.
    const UserDefaults::Value* UserDefaults::Find(const std::string& key) const
    {
        auto found = m_Values.find(key);
        return found == m_Values.end() ? nullptr : &found->second;
    }

    UserDefaults& GetStandardUserDefaults()
    {
        std::unique_ptr<UserDefaults>& store = StandardStore();
        if (!store)
        {
            store = std::make_unique<UserDefaults>();
            std::string error;
            std::string folder = GetUserDirectory(kLibraryDirectory);
            // An empty folder is passed on as an empty path, which loads as missing and makes Save
            // report that no folder is known. The local error is dropped, but the store keeps its
            // own copy for TakeLoadError.
            store->Load(folder.empty() ? folder : folder + "/Preferences/UserDefaults", error);
        }
        return *store;
    }

    // References from GetStandardUserDefaults dangle after this, and values not saved are lost.
    void ResetStandardUserDefaults() { StandardStore().reset(); }
}
