/*
 * Wraps a C stream with a tracked position and adds path-based helpers for reading, writing,
 * listing, creating and deleting. Paths pass through PathToAbsolutePath on their way to the
 * system, so relative ones depend on the base directory having been set. File's reads and writes
 * go through PrepareAccess, which seeks only when it must, and a failure marks the position
 * unknown so that the next access at an offset seeks again. The deletion code works on directory
 * descriptors and the in-use check on trial locks; both walk directories recursively and stop at
 * the first entry that settles the result.
 */
#include "Runtime/Utilities/File.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The source location given with logged errors. PrepareAccess and WriteTo take the line from
    // their caller, so a failed seek is logged under the read or write that needed it.
    const char kFileFile[] = "Runtime/Utilities/File";
    const int kOpenLine = 288;
    const int kCloseLine = 307;
    const int kReadLine = 385;
    const int kWriteLine = 416;
    const int kWriteAtLine = 458;

    const int kOpenAttempts = 5;
    const double kOpenRetryDelay = 0.2;

    std::string g_BaseDirectory;

    bool StatPath(const std::string& path, struct stat& info)
    {
        return stat(PathToAbsolutePath(path).c_str(), &info) == 0;
    }

    // Size found by seeking to the end; leaves the handle at the start. -1 when unknown.
    int64_t LengthOfHandle(FILE* handle)
    {
        // The 64-bit off_t calls are used because a long may be too narrow for a large file's
        // length.
        if (fseeko(handle, 0, SEEK_END) != 0)
            return -1;
        int64_t length = ftello(handle);
        if (fseeko(handle, 0, SEEK_SET) != 0)
            return -1;
        return length;
    }

    bool IsHiddenOrTemporaryName(const char* name)
    {
        // The empty name is tested first, because name[length - 1] would otherwise read before the
        // string. "a.TMP" and "notes~" are skipped, "a.tmpx" is not.
        size_t length = strlen(name);
        return length == 0 || name[0] == '.' || name[length - 1] == '~' || StrICmp(name, "cvs") == 0 ||
               (length >= 4 && StrICmp(name + length - 4, ".tmp") == 0);
    }

    // Deletes everything inside the directory open as dirFd, working relative to the
    // descriptors so that no entry name is ever followed or re-resolved. Takes dirFd.
    bool DeleteDirectoryContents(int dirFd)
    {
        // On success the stream owns dirFd and closedir closes it; on failure the descriptor is
        // still ours and must be closed here.
        DIR* dir = fdopendir(dirFd);
        if (!dir)
        {
            close(dirFd);
            return false;
        }
        bool ok = true;
        while (dirent* entry = readdir(dir))
        {
            std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info;
            // Examines the entry itself, so a link to a directory goes to the plain unlink below
            // and its target is left alone.
            if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            {
                ok = false;
                break;
            }
            if (S_ISDIR(info.st_mode))
            {
                // O_NOFOLLOW makes the open fail if the directory was replaced by a link after the
                // check above.
                int child = openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                // The order matters: the call empties the child and takes over its descriptor, and
                // only an empty directory can be removed.
                ok = child >= 0 && DeleteDirectoryContents(child) && unlinkat(dirFd, entry->d_name, AT_REMOVEDIR) == 0;
            }
            else
            {
                ok = unlinkat(dirFd, entry->d_name, 0) == 0;
            }
            if (!ok)
                break;
        }
        closedir(dir);
        return ok;
    }

    // Tries an exclusive flock, which fails while another open of the file holds a shared or
    // exclusive one. A file that cannot be opened counts as in use. Only flock holders are
    // noticed; a program that merely has the file open is not.
    bool IsRegularFileInUse(const std::string& path)
    {
        File file;
        if (!file.Open(path, kFileRead))
            return true;
        bool locked = file.Lock(kFileLockExclusive, false);
        if (locked)
            file.Lock(kFileLockRelease, false);
        file.Close();
        return !locked;
    }

    // Declared ahead because this function and IsEntryInUse call each other.
    bool IsDirectoryContentInUse(const std::string& directory);

    // An entry below a directory: real directories are descended, links to them are not,
    // so that a link cycle cannot recurse without end.
    bool IsEntryInUse(const std::string& path)
    {
        struct stat info;
        if (lstat(PathToAbsolutePath(path).c_str(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
            return IsDirectoryContentInUse(path);
        // StatPath follows links, so a link to a regular file is tested through its target, while
        // a link to a directory or to nothing counts as not in use.
        return StatPath(path, info) && S_ISREG(info.st_mode) && IsRegularFileInUse(path);
    }

    bool IsDirectoryContentInUse(const std::string& directory)
    {
        std::set<std::string> entries;
        GetDirectoryEntries(directory, entries);
        for (const std::string& entry : entries)
            if (IsEntryInUse(entry))
                return true;
        return false;
    }
}

File::File() : m_Position(0), m_Handle(nullptr), m_LastAccess(kNoAccess) {}

File::~File() { Close(); }

bool File::Open(const std::string& path, FilePermission mode, int options)
{
    Close();
    m_Path = path;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt)
    {
        m_Handle = OpenFileWithMode(path, mode);
        m_Position = 0;
        // No sleep follows the last attempt, so a file that never opens costs four delays, 0.8 s
        // in all.
        if (m_Handle || !(options & kFileRetry) || attempt == kOpenAttempts)
            break;
        Thread::Sleep(kOpenRetryDelay);
    }
    if (!m_Handle)
    {
        if (!(options & kFileSilent))
            ErrorStringAt("Failed to open file at path: " + path, kFileFile, kOpenLine);
        return false;
    }
    // Seeks to the end so that the tracked position starts at the file's length; if that fails it
    // starts as unknown.
    if (mode == kFileAppend)
        m_Position = fseeko(m_Handle, 0, SEEK_END) == 0 ? ftello(m_Handle) : -1;
    return true;
}

// Brings the stream to offset before a transfer, skipping the seek when it is already there. After
// reading bytes 0 to 99 the position is 100, so a read at 100 goes straight on, but a write at 100
// seeks first. Callers must have checked m_Handle.
bool File::PrepareAccess(int64_t offset, Access access, int line)
{
    // The C library needs a positioning call whenever a stream turns from reading to
    // writing or back, so turning seeks even when the position is right.
    bool turning = m_LastAccess != kNoAccess && m_LastAccess != access;
    m_LastAccess = access;
    // The test for a negative offset keeps an offset of -1 from matching the -1 that marks an
    // unknown position.
    if (offset >= 0 && offset == m_Position && !turning)
        return true;
    if (offset < 0 || fseeko(m_Handle, offset, SEEK_SET) != 0)
    {
        ErrorStringAt("Seeking in file " + m_Path, kFileFile, line);
        m_Position = -1;
        return false;
    }
    m_Position = offset;
    return true;
}

bool File::WriteTo(int64_t offset, const void* data, size_t length, int line)
{
    if (!PrepareAccess(offset, kWriting, line))
        return false;
    // fwrite may only fill the stream's buffer, so a full disk can go unnoticed until a later
    // write or Close.
    if (fwrite(data, 1, length, m_Handle) != length)
    {
        // The error flag would otherwise stay set and make a later short read look like a failure.
        clearerr(m_Handle);
        ErrorStringAt("Writing to file " + m_Path, kFileFile, line);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}

size_t File::Read(int64_t offset, void* buffer, size_t length)
{
    if (!m_Handle)
    {
        ErrorStringAt("Reading failed because the file was not opened", kFileFile, kReadLine);
        return 0;
    }
    if (!PrepareAccess(offset, kReading, kReadLine))
        return 0;
    size_t count = fread(buffer, 1, length, m_Handle);
    // A short count alone is just the end of the file; only the stream's error flag makes it a
    // failure.
    if (count < length && ferror(m_Handle))
    {
        clearerr(m_Handle);
        ErrorStringAt("Reading from file " + m_Path, kFileFile, kReadLine);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(count);
    return count;
}

bool File::WriteAt(int64_t offset, const void* data, size_t length)
{
    if (!m_Handle)
    {
        ErrorStringAt("Writing failed because the file was not opened", kFileFile, kWriteAtLine);
        return false;
    }
    return WriteTo(offset, data, length, kWriteAtLine);
}

bool File::Write(const void* data, size_t length)
{
    if (!m_Handle)
    {
        ErrorStringAt("Writing failed because the file was not opened", kFileFile, kWriteLine);
        return false;
    }
    // After a failure the tracked position is unknown; the stream still knows where it is.
    int64_t current = m_Position >= 0 ? m_Position : ftello(m_Handle);
    return WriteTo(current, data, length, kWriteLine);
}

bool File::Close()
{
    bool ok = true;
    // fclose flushes buffered data, so it can report a write that failed late. The handle is
    // invalid afterwards even on failure, so it is cleared in both cases.
    if (m_Handle && fclose(m_Handle) != 0)
    {
        ErrorStringAt("Closing file " + m_Path, kFileFile, kCloseLine);
        ok = false;
    }
    m_Handle = nullptr;
    m_Path.clear();
    m_Position = 0;
    m_LastAccess = kNoAccess;
    return ok;
}

bool File::Lock(FileLockMode mode, bool blocking)
{
    if (!m_Handle)
        return false;
    int operation = mode == kFileLockExclusive ? LOCK_EX : mode == kFileLockShared ? LOCK_SH : LOCK_UN;
    if (!blocking)
        operation |= LOCK_NB;
    int result;
    // A handled signal can interrupt a blocking flock, which is then tried again. Without
    // blocking, a lock held elsewhere fails with another error and gives false.
    do
        result = flock(fileno(m_Handle), operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

FILE* OpenFileWithMode(const std::string& path, FilePermission mode)
{
    // Indexed by FilePermission, so the order must match the enum. The "e" closes the descriptor
    // on exec, so child programs do not inherit it.
    static const char* const kModes[] = { "rbe", "wbe", "r+be", "abe" };
    // Keeps a mode outside the enum from indexing past the table.
    if (mode < kFileRead || mode > kFileAppend)
        return nullptr;
    FILE* handle = fopen(PathToAbsolutePath(path).c_str(), kModes[mode]);
    // A directory opens for reading on Linux but reads nothing sensible from it.
    struct stat info;
    if (handle && (fstat(fileno(handle), &info) != 0 || S_ISDIR(info.st_mode)))
    {
        fclose(handle);
        return nullptr;
    }
    return handle;
}

void SetBaseDirectory(const std::string& path) { g_BaseDirectory = path; }

const std::string& GetBaseDirectory() { return g_BaseDirectory; }

std::string PathToAbsolutePath(const std::string& path)
{
    return IsAbsoluteFilePath(path) ? path : AppendPathName(g_BaseDirectory, path);
}

int64_t GetFileLength(const std::string& path)
{
    FILE* handle = OpenFileWithMode(path, kFileRead);
    if (!handle)
        return 0;
    int64_t length = LengthOfHandle(handle);
    fclose(handle);
    return length < 0 ? 0 : length;
}

bool ReadStringFromFile(std::string& text, const std::string& path)
{
    FILE* handle = OpenFileWithMode(path, kFileRead);
    if (!handle)
        return false;
    int64_t length = LengthOfHandle(handle);
    // Checked before the resize, which would throw for a length that no string can hold.
    if (length < 0 || static_cast<uint64_t>(length) > text.max_size())
    {
        fclose(handle);
        return false;
    }
    text.resize(static_cast<size_t>(length));
    size_t count = fread(text.data(), 1, text.size(), handle);
    fclose(handle);
    if (count != text.size())
    {
        text.clear();
        return false;
    }
    return true;
}

bool ReadFromFile(const std::string& path, void* buffer, size_t length)
{
    FILE* handle = OpenFileWithMode(path, kFileRead);
    if (!handle)
        return false;
    int64_t fileLength = LengthOfHandle(handle);
    // The length is compared first, so a file that is too short leaves the buffer untouched.
    bool ok =
        fileLength >= 0 && static_cast<uint64_t>(fileLength) >= length && fread(buffer, 1, length, handle) == length;
    fclose(handle);
    return ok;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kFileWrite))
        return false;
    bool written = file.Write(data, length);
    // Closed in its own statement so that it runs after a failed write too, and its result counts
    // because buffered data may only reach the file here.
    bool closed = file.Close();
    return written && closed;
}

bool IsFileCreated(const std::string& path)
{
    struct stat info;
    return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool IsDirectoryCreated(const std::string& path)
{
    struct stat info;
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    struct stat info;
    // A link to a directory counts as that directory. Anything else that has the name, such as a
    // pipe, falls through to mkdir, which fails because the name exists.
    if (StatPath(path, info))
    {
        if (S_ISREG(info.st_mode))
            return false;
        if (S_ISDIR(info.st_mode))
            return true;
    }
    return mkdir(PathToAbsolutePath(path).c_str(), 0755) == 0;
}

// Climbs until a parent exists, then creates on the way back. For "/a/b/c" with only "/a" present,
// the call for "/a/b" creates b below "/a", and this call then creates c.
bool CreateDirectoryRecursive(const std::string& path)
{
    std::string absolute = PathToAbsolutePath(path);
    std::string parent = DeleteLastPathNameComponent(absolute);
    // The parent of a top-level folder such as "/a" is the root, which an empty string would not
    // name.
    if (parent.empty() && IsAbsoluteFilePath(absolute))
        parent = "/";
    if (IsDirectoryCreated(parent))
        return CreateDirectory(absolute);
    // A relative name without a slash has no parent left to create, so the recursion ends here.
    if (absolute.find('/') == std::string::npos)
        return false;
    return CreateDirectoryRecursive(parent) && CreateDirectory(absolute);
}

bool DeletePath(const std::string& path)
{
    std::string absolute = PathToAbsolutePath(path);
    // A trailing slash would make lstat look through a link to a directory.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    struct stat info;
    if (lstat(absolute.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return unlink(absolute.c_str()) == 0;
    // O_NOFOLLOW again refuses a link put in place since lstat. The contents go first because
    // rmdir removes only an empty directory.
    int dirFd = open(absolute.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return dirFd >= 0 && DeleteDirectoryContents(dirFd) && rmdir(absolute.c_str()) == 0;
}

bool GetDirectoryEntries(const std::string& directory, std::set<std::string>& entries)
{
    DIR* dir = opendir(PathToAbsolutePath(directory).c_str());
    if (!dir)
        return false;
    // Entries are added to what the set already holds, in sorted order, and keep directory as
    // given, so a relative directory yields relative paths.
    while (dirent* entry = readdir(dir))
        if (!IsHiddenOrTemporaryName(entry->d_name))
            entries.insert(AppendPathName(directory, entry->d_name));
    closedir(dir);
    return true;
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    struct stat info;
    // A missing path is not in use. Links are followed here, so a link to a directory given as
    // path is searched, unlike links found further down.
    if (!StatPath(path, info))
        return false;
    if (S_ISDIR(info.st_mode))
        return IsDirectoryContentInUse(path);
    return S_ISREG(info.st_mode) && IsRegularFileInUse(path);
}
