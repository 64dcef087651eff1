/*
 * Writes the files of a web stream into a temporary folder while the data arrives and moves that
 * folder into the download cache when the stream is complete. Both stream kinds read the directory
 * from their first bytes, have the writer reserve space and check the entries, and then pass it
 * each piece with its position in the processed data. The writer keeps one data file open at a
 * time. Install adds the entry info and renames the folder; until that succeeds, the writer's
 * destructor deletes what was written. Failures travel as text in the stream's m_Error, which ends
 * the feeding.
 */
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <algorithm>
#include <cstdio>
#include <set>

namespace
{
    // The same text that ReadDirectory sets, so refused names or ranges are reported like an
    // unreadable directory.
    const char* const kDirectoryError = "Invalid Ziruz Web File (Can't read Directory).";
    const char* const kWriteError = "Couldn't write to cache file!";

    // Every entry is listed at once: the files fill while the data arrives.
    void ListEntry(std::vector<FileStreamEntry>& entries, const std::string& name, uint32_t offset, uint32_t end)
    {
        entries.push_back({ name, end, nullptr, offset });
    }
}

// An empty temporary folder is not reported here; ReserveSpace turns it into an error once data
// arrives.
DiskCacheWriter::DiskCacheWriter(const std::string& url, int cacheVersion)
    : m_TemporaryFolder(GetCachingManager().GetTempFolder()), m_Url(url), m_CacheVersion(cacheVersion),
      m_BytesWritten(0)
{
    if (!m_TemporaryFolder.empty() && m_LockFile.Open(AppendPathName(m_TemporaryFolder, "__lock"), kFileWrite))
        m_LockFile.Lock(kFileLockExclusive, false);
}

// Cleans up after a download that was not installed. A successful Install empties
// m_TemporaryFolder, so the finished entry is not touched. The files are closed before their
// folder is deleted.
DiskCacheWriter::~DiskCacheWriter()
{
    if (m_TemporaryFolder.empty() || !IsDirectoryCreated(m_TemporaryFolder))
        return;
    m_DataFile.Close();
    m_LockFile.Close();
    DeletePath(m_TemporaryFolder);
}

bool DiskCacheWriter::ReserveSpace(uint32_t totalSize, std::string& error)
{
    if (m_TemporaryFolder.empty())
    {
        error = kWriteError;
        return false;
    }
    Cache& cache = GetCachingManager().GetCurrentCache();
    // The cache is asked to make room only when its free bytes do not cover the total size.
    if (cache.GetFreeBytes() < int64_t(totalSize) && !cache.ReserveSpace(totalSize))
    {
        error = "Not enough space in cache to write file.";
        return false;
    }
    return true;
}

// Checks what Write and Install rely on: each name becomes a file in the temporary folder, so it
// must be unique and acceptable as a cache name. The "__" prefix is kept for the writer's own
// files, such as "__lock".
bool DiskCacheWriter::AcceptDirectory(const std::vector<FileStreamEntry>& entries, std::string& error)
{
    std::set<std::string> names;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (const FileStreamEntry& entry : entries)
    {
        if (!IsSafeCacheName(entry.name) || entry.name.compare(0, 2, "__") == 0 || !names.insert(entry.name).second)
        {
            error = kDirectoryError;
            return false;
        }
        ranges.emplace_back(entry.offset, entry.end);
    }
    // Once sorted by start, comparing neighbours is enough. Ranges 10-20 and 20-30 pass because
    // the end is exclusive; 10-20 and 15-30 are refused.
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second)
        {
            error = kDirectoryError;
            return false;
        }
    return true;
}

void DiskCacheWriter::Write(const std::vector<FileStreamEntry>& entries, uint32_t base, const uint8_t* data,
                            size_t length, std::string& error)
{
    // An entry that starts in this piece while an earlier file is still open waits for the pass after
    // that file's end; a pass that writes nothing ends the piece (only ranges that overlap do that).
    std::vector<bool> written(entries.size(), false);
    for (bool deferred = true, wrote = true; deferred && wrote;)
    {
        deferred = false;
        wrote = false;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const FileStreamEntry& entry = entries[i];
            // Start and stop are the entry's range relative to this piece, cut off at 0. For an
            // entry 100-250 and pieces of 200 bytes, the first piece gives 100 and 250, the second
            // 0 and 50. A stop of 0 means that the entry ended before this piece.
            const int64_t start = std::max<int64_t>(int64_t(entry.offset) - base, 0);
            const int64_t stop = std::max<int64_t>(int64_t(entry.end) - base, 0);
            if (written[i] || start >= int64_t(length) || stop == 0)
                continue;
            if (entry.name != m_CurrentFileName)
            {
                if (!m_CurrentFileName.empty())
                {
                    // For example, a file left open by the last piece may be listed after one that
                    // starts in this piece. The new one waits, the open one is finished and
                    // closed, and the next pass opens the new one.
                    deferred = true;
                    continue;
                }
                // Marked before the open, so that a file that cannot be opened is not tried again
                // in a later pass over this piece.
                written[i] = true;
                if (!m_DataFile.Open(AppendPathName(m_TemporaryFolder, entry.name), kFileWrite, kFileSilent))
                {
                    error = kWriteError;
                    continue;
                }
                m_CurrentFileName = entry.name;
            }
            written[i] = true;
            wrote = true;
            // In the example above, the first piece writes 100 bytes at file position 0 and the
            // second 50 bytes at position 200 + 0 - 100 = 100.
            const int64_t count = std::min<int64_t>(int64_t(length) - start, stop - start);
            const int64_t position = int64_t(base) + start - entry.offset;
            if (!m_DataFile.WriteAt(position, data + start, size_t(count)))
                error = kWriteError;
            m_BytesWritten += uint64_t(count);
            // The file is complete when the write ends at its size, here 100 + 50 = 150. Clearing
            // the name is what allows the next file to be opened.
            if (position + count == int64_t(entry.end) - entry.offset)
            {
                if (!m_DataFile.Close())
                    error = kWriteError;
                m_CurrentFileName.clear();
            }
        }
    }
}

// Does nothing after an error or once the folder has been moved, so a second call is harmless. A
// failure on the way leaves m_TemporaryFolder set, and the destructor then removes the folder.
void DiskCacheWriter::Install(const std::vector<FileStreamEntry>& entries, std::string& error)
{
    if (!error.empty() || m_TemporaryFolder.empty() || !IsDirectoryCreated(m_TemporaryFolder))
        return;
    CachingManager& manager = GetCachingManager();
    Cache& cache = manager.GetCurrentCache();
    cache.GetFolder("", true);

    CacheEntryInfo info;
    info.lastUsed = CacheTimeNow();
    for (const FileStreamEntry& entry : entries)
    {
        const std::string path = AppendPathName(m_TemporaryFolder, entry.name);
        // An empty file has no bytes that would have opened it.
        if (entry.end == entry.offset && !WriteBytesToFile("", 0, path))
        {
            error = kWriteError;
            return;
        }
        info.files.push_back(entry.name);
        // Names and digests are pushed in pairs, so the same index in both lists means the same
        // file.
        info.digests.push_back(SHA256FileToHexString(path));
    }
    const int64_t infoSize = WriteEntryInfo(m_TemporaryFolder, info);
    if (infoSize == 0)
    {
        error = "Couldn't write cache header file.";
        return;
    }
    // The info file counts towards the size that AddEntry is given below.
    m_BytesWritten += uint64_t(infoSize);

    const std::string folder = manager.GetEntryFolder(m_Url, m_CacheVersion);
    // An older entry for the same address and version has to go first, as a folder cannot be
    // renamed onto one that still has contents.
    if (IsDirectoryCreated(folder) && !DeletePath(folder))
    {
        error = "Couldn't remove existing cached file.";
        return;
    }
    // The lock is released and its file deleted before the move, so that it does not end up in the
    // cached entry.
    m_LockFile.Close();
    DeletePath(AppendPathName(m_TemporaryFolder, "__lock"));
    if (rename(PathToAbsolutePath(m_TemporaryFolder).c_str(), PathToAbsolutePath(folder).c_str()) != 0)
    {
        error = "Couldn't move cache data into place.";
        return;
    }
    // From here on the files belong to the cache, and the destructor must not delete them.
    m_TemporaryFolder.clear();
    for (const std::string& file : info.files)
        SetFileNoBackupFlag(AppendPathName(folder, file), true);
    PrintConsole("%s cached to %s\n", m_Url.c_str(), folder.c_str());
    cache.AddEntry(folder, int64_t(m_BytesWritten));
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t offset, uint32_t end)
{
    ListEntry(m_Entries, name, offset, end);
}

// FeedData calls this override when the last byte is decoded. The entry is installed first, then
// the decoder and output buffer are released.
void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Install(m_Entries, m_Error);
    CompressedFileStream::Finish();
}

void CompressedFileStreamDiskCache::ProcessDecompressedData(size_t count)
{
    const uint8_t* output = m_Output.get();
    // At position 0 the directory has to be complete within this first decoded step. Each of the
    // three checks sets m_Error when it fails, and FeedData stops on that before it advances the
    // count.
    if (m_BytesDecompressed == 0 && (!m_Writer.ReserveSpace(m_UncompressedSize, m_Error) ||
                                     !ReadDirectory(output, count) || !m_Writer.AcceptDirectory(m_Entries, m_Error)))
        return;
    m_Writer.Write(m_Entries, m_BytesDecompressed, output, count, m_Error);
}

// A negative expected size becomes 0, and FeedData then takes no bytes at all.
UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int cacheVersion,
                                                                 int32_t expectedSize)
    : m_Writer(url, cacheVersion), m_ExpectedSize(uint32_t(std::max(expectedSize, 0))), m_BytesReceived(0),
      m_DirectoryRead(false)
{
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t offset, uint32_t end)
{
    ListEntry(m_Entries, name, offset, end);
}

void UncompressedFileStreamDiskCache::FeedData(const uint8_t* data, size_t length)
{
    while (length > 0 && !HasError() && m_BytesReceived < m_ExpectedSize)
    {
        const uint32_t base = m_BytesReceived;
        // Cut to the bytes still expected, so whatever follows the expected size is ignored. With
        // 1000 expected and 900 received, a piece of 300 gives at most 100.
        const size_t piece = std::min<size_t>({ length, kPieceSize, size_t(m_ExpectedSize - base) });
        if (!m_DirectoryRead)
        {
            // The directory has to lie within the first piece. If a check fails, m_DirectoryRead
            // stays false, but the error text keeps later calls out of the loop.
            if (!ReadDirectory(data, piece) || !m_Writer.ReserveSpace(m_ExpectedSize, m_Error) ||
                !m_Writer.AcceptDirectory(m_Entries, m_Error))
                return;
            m_DirectoryRead = true;
        }
        m_Writer.Write(m_Entries, base, data, piece, m_Error);
        m_BytesReceived = base + uint32_t(piece);
        data += piece;
        length -= piece;
    }
}
