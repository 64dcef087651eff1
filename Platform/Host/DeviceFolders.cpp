/*
 * Works out where the program lives and where the user's data goes, from /proc and the
 * environment. Only the bundle path is remembered; the user folders are derived anew on each call.
 */
#include "Platform/Host/DeviceFolders.h"
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

namespace host
{
    namespace
    {
        const char kApplicationFolder[] = "Morvask";

        // Empty means not looked up yet, so setting an empty path makes the next GetBundlePath
        // search again.
        std::string& BundlePath()
        {
            static std::string path;
            return path;
        }

        std::string ExecutableFolder()
        {
            char buffer[PATH_MAX];
            ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
            // readlink cuts a long path without an error and adds no terminator. A result that
            // fills the buffer may be cut, so it counts as a failure.
            if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
                return std::string();
            std::string path(buffer, static_cast<size_t>(length));
            size_t slash = path.rfind('/');
            // "/opt/game/player" gives "/opt/game"; for "/player" the slash itself is kept, giving
            // "/".
            return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        }

        // The XDG base folder named by variable, or home/fallback. Relative values are
        // ignored, as the XDG rules say.
        std::string XdgFolder(const char* variable, const char* fallback)
        {
            const char* value = getenv(variable);
            if (value && value[0] == '/')
                return std::string(value) + "/" + kApplicationFolder;
            const char* home = getenv("HOME");
            if (!home || home[0] != '/')
                return std::string();
            return std::string(home) + "/" + fallback + "/" + kApplicationFolder;
        }
    }

    const std::string& GetBundlePath()
    {
        std::string& path = BundlePath();
        if (path.empty())
            path = ExecutableFolder();
        return path;
    }

    void SetBundlePath(const std::string& path) { BundlePath() = path; }

    std::string GetUserDirectory(int kind)
    {
        switch (kind)
        {
        case kDocumentDirectory: return XdgFolder("XDG_DATA_HOME", ".local/share");
        case kLibraryDirectory: {
            std::string documents = GetUserDirectory(kDocumentDirectory);
            return documents.empty() ? documents : documents + "/Library";
        }
        case kCachesDirectory: return XdgFolder("XDG_CACHE_HOME", ".cache");
        default: return std::string();
        }
    }

    bool CreateParentFolders(const std::string& path)
    {
        // The search starts at 1 to pass over the root. For "/a/b/c" it makes "/a" and "/a/b" but
        // not "c"; folders already there are no error.
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        return true;
    }
}
