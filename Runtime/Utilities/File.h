#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

// Files and folders through the C library and POSIX. Relative paths are resolved against
// the base directory; '/' is the separator.

// Of a fixed type, so a mode out of the list (from a caller's number) is a value Open can refuse.
enum FilePermission : int
{
    kFileRead = 0, // "rb"
    kFileWrite = 1, // "wb"
    kFileReadWrite = 2, // "r+b"
    kFileAppend = 3, // "ab"
};

enum FileOpenOptions
{
    kFileSilent = 1, // a failed open is not logged
    kFileRetry = 2, // up to 5 attempts, 0.2 s apart
};

enum FileLockMode
{
    kFileLockShared,
    kFileLockExclusive,
    kFileLockRelease,
};

// One open file, owned by one thread at a time. The position is a 64-bit byte offset of the
// next access as this class tracks it, -1 after a failed seek or transfer (the next access
// then seeks again). Failures are logged and reported by the result.
class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes any open file first. The position starts at 0, or at the end for kFileAppend.
    bool Open(const std::string& path, FilePermission mode, int options = 0);
    // Up to length bytes from offset; a read at or past the end gives fewer (0) quietly.
    size_t Read(int64_t offset, void* buffer, size_t length);
    bool WriteAt(int64_t offset, const void* data, size_t length);
    // Writes at the current position.
    bool Write(const void* data, size_t length);
    // False when the data could not be flushed; the file is closed either way.
    bool Close();
    // An advisory whole-file lock (flock); non-blocking unless blocking is set.
    bool Lock(FileLockMode mode, bool blocking);

    int64_t GetPosition() const { return m_Position; }

private:
    enum Access
    {
        kNoAccess,
        kReading,
        kWriting
    };
    bool PrepareAccess(int64_t offset, Access access, int line);
    bool WriteTo(int64_t offset, const void* data, size_t length, int line);

    int64_t m_Position;
    std::string m_Path;
    FILE* m_Handle;
    Access m_LastAccess;
};

FILE* OpenFileWithMode(const std::string& path, FilePermission mode);

// Set once during start-up, only read afterwards.
void SetBaseDirectory(const std::string& path);
const std::string& GetBaseDirectory();
std::string PathToAbsolutePath(const std::string& path);

// 0 when the file cannot be opened.
int64_t GetFileLength(const std::string& path);
// The whole file; after a short read text is left empty.
bool ReadStringFromFile(std::string& text, const std::string& path);
// True when the file holds at least length bytes and its first length bytes were read.
bool ReadFromFile(const std::string& path, void* buffer, size_t length);
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);

bool IsFileCreated(const std::string& path);
bool IsDirectoryCreated(const std::string& path);
// True when the directory exists or was made (0755); false when a file has the name.
bool CreateDirectory(const std::string& path);
// Creates the missing parents first.
bool CreateDirectoryRecursive(const std::string& path);
// A file, or a directory with everything below it, depth first; stops at the first failure.
// Symbolic links are removed, never followed.
bool DeletePath(const std::string& path);

// Inserts AppendPathName(directory, name) for each entry, skipping ".", "..", hidden names
// (leading '.'), "cvs" in any case, names ending in '~' and names ending in ".tmp" in any case.
bool GetDirectoryEntries(const std::string& directory, std::set<std::string>& entries);
// True when a file (or any file below a directory) is locked by someone else or cannot be
// opened. Symbolic links to directories are not descended.
bool IsFileOrDirectoryInUse(const std::string& path);
