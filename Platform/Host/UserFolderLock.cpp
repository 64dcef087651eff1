/*
 * Keeps a user folder to one process with a flock on a file inside it, and narrows the folder's
 * modes to its owner. The lock lives as long as the descriptor in s_HeldFile stays open, so that
 * descriptor is kept after TakeUserFolderLock returns. A process that is refused gets the holder's
 * id from the file and can pass it to AskToComeForward.
 */
#include "Platform/Host/UserFolderLock.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
    namespace
    {
        int s_HeldFile = -1;
        std::string s_HeldFolder;

        int ReadHolder(int file)
        {
            // Zeroed and read one byte short, so the text is terminated whatever the file holds.
            char text[16] = {};
            const ssize_t read = pread(file, text, sizeof(text) - 1, 0);
            if (read <= 0)
                return 0;
            const long process = strtol(text, nullptr, 10);
            // Accepts 1 to 4194303; anything else counts as no id.
            return process > 0 && process < (1L << 22) ? int(process) : 0;
        }
    }

    UserFolderLockResult TakeUserFolderLock(const std::string& folder, int& holder, std::string& error)
    {
        holder = 0;
        // A second open of the file would conflict with this process's own flock, so a folder
        // already held is answered here.
        if (s_HeldFile >= 0 && s_HeldFolder == folder)
            return kUserFolderTaken;
        // For /a/b/c this makes /a and /a/b, and the call after the loop makes the last. Results
        // are ignored: folders mostly exist, and a real failure shows when the lock file is
        // opened.
        for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
            mkdir(folder.substr(0, at).c_str(), 0700);
        mkdir(folder.c_str(), 0700);
        const std::string path = folder + "/" + kUserFolderLockName;
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file < 0)
        {
            error = path + ": " + strerror(errno);
            return kUserFolderUnlockable;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0)
        {
            const int reason = errno;
            holder = ReadHolder(file);
            close(file);
            if (reason == EWOULDBLOCK)
                return kUserFolderHeld;
            error = path + ": " + strerror(reason);
            return kUserFolderUnlockable;
        }
        // The process id only lets a second start ask this one to come forward: the lock holds without it.
        const std::string process = std::to_string(getpid()) + "\n";
        if (ftruncate(file, 0) == 0 && pwrite(file, process.data(), process.size(), 0) < 0)
            holder = 0;
        // The earlier folder is let go only once the new one is locked, so a failed attempt keeps
        // the old lock.
        if (s_HeldFile >= 0)
            close(s_HeldFile);
        s_HeldFile = file;
        s_HeldFolder = folder;
        return kUserFolderTaken;
    }

    bool TightenUserFolder(const std::string& folder, std::string& error)
    {
        namespace fs = std::filesystem;
        const auto tighten = [&error](const fs::path& path) {
            struct stat info = {};
            if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode) || (info.st_mode & 077) == 0)
                return true;
            // Clears the group's and others' bits and keeps the rest: 0755 becomes 0700, 0644
            // becomes 0600.
            if (chmod(path.c_str(), info.st_mode & 07700) == 0)
                return true;
            error = path.string() + ": " + strerror(errno);
            return false;
        };
        // The walk yields what is in the folder but not the folder itself.
        if (!tighten(folder))
            return false;
        std::error_code failure;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::none, failure);
        for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure))
            if (!tighten(walk->path()))
                return false;
        if (failure)
            error = folder + ": " + failure.message();
        return !failure;
    }

    // kill takes zero and negative numbers as process groups, so just a positive id is passed on.
    bool AskToComeForward(int process) { return process > 0 && kill(process, SIGUSR1) == 0; }
}
