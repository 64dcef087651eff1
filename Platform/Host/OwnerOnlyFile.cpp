/*
 * Writes the text to path plus ".new", flushes it to the disk and renames it over path; any
 * failure removes that file and reports the system's reason.
 */
#include "Platform/Host/OwnerOnlyFile.h"
#include "Platform/Host/DeviceFolders.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
    bool WriteOwnerOnlyFile(const std::string& path, const std::string& text, std::string& error)
    {
        if (!CreateParentFolders(path))
        {
            error = "cannot make the folder of " + path + ": " + strerror(errno);
            return false;
        }
        const std::string temporary = path + ".new";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        // The mode given to open counts only for a file it creates, so fchmod also narrows a
        // ".new" left behind earlier.
        bool ok = fd >= 0 && fchmod(fd, 0600) == 0 &&
                  write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
        // Kept now, since close may overwrite errno.
        int reason = errno;
        if (fd >= 0 && close(fd) != 0 && ok)
        {
            ok = false;
            reason = errno;
        }
        if (ok && rename(temporary.c_str(), path.c_str()) == 0)
            return true;
        error = "cannot write " + path + ": " + strerror(ok ? errno : reason);
        unlink(temporary.c_str());
        return false;
    }
}
