/*
 * Reads and writes whole files through POSIX calls, with a size limit on reading and an
 * all-or-nothing replacement on writing. ReplaceFileContents picks one of two routes by the kind
 * of the existing file: in place, or through a temporary file that gets its permissions, is
 * written, flushed, closed and then renamed. Both routes share WriteAndClose, which hands the
 * error number out in reason, because clean-up calls may change errno before the message is made.
 */
#include "tools/packer/FileContents.h"
#include <cerrno>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::string Failure(const std::string& what, const std::string& path, int error)
    {
        return what + " " + path + ": " + std::strerror(error);
    }

    // write may take fewer bytes than offered, so the rest is offered again from done onwards. A
    // call interrupted by a signal is simply repeated.
    bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                // A write that returns 0 sets no errno, so one is supplied to give the message a
                // reason.
                if (written == 0)
                    errno = EIO;
                return false;
            }
            done += size_t(written);
        }
        return true;
    }

    // Writes the bytes, flushes them to the disk when asked, and closes, which is checked too: a
    // failed close may have lost written bytes. On failure, reason is the first error.
    bool WriteAndClose(int fd, const std::vector<uint8_t>& bytes, bool flush, int& reason)
    {
        bool written = WriteAll(fd, bytes) && (!flush || ::fsync(fd) == 0);
        // Saved before close can overwrite it; the value means something only when written is
        // false.
        reason = errno;
        // A close error is recorded only if the writing succeeded, which keeps the first error as
        // the reported one.
        if (::close(fd) != 0 && written)
        {
            written = false;
            reason = errno;
        }
        return written;
    }

    // Opens without O_CREAT or O_TRUNC, since the target is known to exist and has no contents to
    // cut. No flush is asked for, because fsync fails on pipes and sockets.
    bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        int reason = errno;
        if (fd < 0 || !WriteAndClose(fd, bytes, false, reason))
        {
            error = Failure(fd < 0 ? "cannot open" : "cannot write", path, reason);
            return false;
        }
        return true;
    }

    // A replaced file keeps its permissions; a new one gets the usual ones, which mkstemp does not give.
    mode_t NewFileMode(const struct stat* existing)
    {
        // Keeps the permission, set-ID and sticky bits and drops the file type bits that st_mode
        // also holds.
        if (existing != nullptr)
            return existing->st_mode & 07777;
        // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }
}

bool ReadFileContents(const std::string& path, size_t maxBytes, std::string& contents, std::string& error)
{
    contents.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = Failure("cannot open", path, errno);
        return false;
    }
    char buffer[65536];
    for (;;)
    {
        ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = Failure("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        // This check keeps contents no longer than maxBytes, so the subtraction cannot wrap. With
        // a limit of 10 and 8 bytes held, 2 more are accepted and 3 are refused.
        if (size_t(got) > maxBytes - contents.size())
        {
            error = "cannot read " + path + ": longer than " + std::to_string(maxBytes) + " bytes";
            contents.clear();
            ::close(fd);
            return false;
        }
        contents.append(buffer, size_t(got));
    }
    ::close(fd);
    return true;
}

bool ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    if (path.empty() || path.back() == '/')
    {
        error = "cannot write '" + path + "': not a file name";
        return false;
    }
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode) || S_ISSOCK(existing.st_mode)))
        return WriteInPlace(path, bytes, error);

    // The temporary file must be in the target's own folder, because rename cannot cross file
    // systems. "out/level.bin" is written as "out/.level.bin." plus six characters chosen by
    // mkstemp.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only so much of the name goes into the temporary one, so that the longest name still fits.
    std::string temporary = folder + "." + name.substr(0, NAME_MAX - 16) + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        error = Failure("cannot create a temporary file beside", path, errno);
        return false;
    }
    int reason = 0;
    bool written;
    // Set before the rename, so the file never appears under its final name with mkstemp's 0600.
    if (::fchmod(fd, NewFileMode(exists ? &existing : nullptr)) != 0)
    {
        reason = errno;
        written = false;
        ::close(fd);
    }
    else
        written = WriteAndClose(fd, bytes, true, reason);
    if (!written)
    {
        ::unlink(temporary.c_str());
        error = Failure("cannot write", path, reason);
        return false;
    }
    // The rename swaps the name over in one step, so a reader opens either the old file or the
    // complete new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        reason = errno;
        ::unlink(temporary.c_str());
        error = Failure("cannot put the written file in place of", path, reason);
        return false;
    }
    return true;
}
