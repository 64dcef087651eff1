/*
 * Turns downloaded bytes into the files of a web stream on a worker thread per stream.
 * FeedDownloadData packs the bytes into pooled blocks and queues them; ThreadMain takes them in
 * order, and ProcessData parses the header from the first and hands the rest to a file stream in
 * memory or in the disk cache. UpdateProgress compares what was processed with the header's levels
 * to decide when the stream is ready. The header, file stream, error and end of work are each
 * published by an atomic stored after the data it covers. A global list lets all streams be
 * updated or aborted together.
 */
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    const char* const kZiruzWebStreamFile = "PlatformDependent/CommonWebPlugin/ZiruzWebStream.cpp";
    const double kPollSeconds = 0.05;
    const size_t kMaximumSpareBlocks = 4;

    // Guards the list, every stream's count and the creation of file streams.
    Mutex& StreamsMutex()
    {
        // UpdateAllZiruzWebStreams and AbortAllZiruzWebStreams call methods that lock this mutex
        // again on the same thread, so it has to allow recursive locking.
        static Mutex mutex;
        return mutex;
    }
    std::vector<ZiruzWebStream*>& Streams()
    {
        static std::vector<ZiruzWebStream*> streams;
        return streams;
    }
    void Unlist(ZiruzWebStream* stream)
    {
        std::vector<ZiruzWebStream*>& streams = Streams();
        streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
    }

    // Spare data blocks, shared by all streams.
    class BlockPool
    {
    public:
        ~BlockPool()
        {
            for (uint8_t* block : m_Spare)
                free(block);
        }
        // Null when memory runs out. A reused block still holds old bytes, so readers must go by
        // the block's length.
        uint8_t* Take()
        {
            {
                Mutex::AutoLock lock(m_Mutex);
                if (!m_Spare.empty())
                {
                    uint8_t* block = m_Spare.back();
                    m_Spare.pop_back();
                    return block;
                }
            }
            void* block = nullptr;
            return posix_memalign(&block, 16, ZiruzWebStream::kDataBlockSize) == 0 ? static_cast<uint8_t*>(block)
                                                                                   : nullptr;
        }
        // Takes ownership of the block. Beyond four spares it is freed, so a burst of downloads
        // doesn't hold its memory for good.
        void Give(uint8_t* block)
        {
            Mutex::AutoLock lock(m_Mutex);
            if (m_Spare.size() < kMaximumSpareBlocks)
                m_Spare.push_back(block);
            else
                free(block);
        }

    private:
        Mutex m_Mutex;
        std::vector<uint8_t*> m_Spare;
    };
    BlockPool& Pool()
    {
        static BlockPool pool;
        return pool;
    }
}

ZiruzWebStream::ZiruzWebStream(const char* url, int cacheVersion)
    : m_BlocksInUse(0), m_Url(url != nullptr ? url : ""), m_CacheVersion(cacheVersion), m_LevelsComplete(0),
      m_RefCount(0), m_BytesProcessed(0), m_AssetBundleID(0), m_Ready(false), m_HeaderParsed(false), m_Abort(false),
      m_AllDataFed(false), m_Finished(false), m_HasError(false), m_FileStream(nullptr)
{
    m_Thread.SetName("ZiruzWebStream");
    // The thread starts once the initializer list has set the fields it reads. The reference count
    // is still 0, so the creator must call Retain.
    m_Thread.Run(&ThreadEntry, this);
    Mutex::AutoLock lock(StreamsMutex());
    Streams().push_back(this);
}

ZiruzWebStream::~ZiruzWebStream()
{
    m_Abort = true;
    // The thread uses the file stream and the queue, so it must have ended before either is taken
    // apart.
    m_Thread.WaitForExit();
    delete m_FileStream.load();
    for (const DataBlock& block : m_Blocks)
        Pool().Give(block.data);
}

void ZiruzWebStream::Retain()
{
    Mutex::AutoLock lock(StreamsMutex());
    ++m_RefCount;
}

void ZiruzWebStream::Release()
{
    {
        Mutex::AutoLock lock(StreamsMutex());
        if (--m_RefCount > 0)
            return;
        // Unlisting under the same lock as the count keeps the walks over the list from meeting a
        // stream that is about to be deleted.
        Unlist(this);
    }
    // Destroyed without the mutex: the thread may need it to create its file stream.
    delete this;
}

// Copies the bytes, so the caller's buffer is free again on return. It may block while too many
// blocks are in use, which holds the download back to the pace of decoding. If the last block has
// room for 10 bytes and 25 arrive, 10 fill it and 15 start a new one.
void ZiruzWebStream::FeedDownloadData(const uint8_t* data, size_t length, bool lastPiece)
{
    while (length > 0)
    {
        DataBlock block = { 0, nullptr };
        m_BlocksMutex.Lock();
        if (!m_Blocks.empty() && m_Blocks.back().length < kDataBlockSize)
        {
            // The partly filled block leaves the queue while it is written to, so the worker can't
            // take it during the copy. It is already counted in m_BlocksInUse.
            block = m_Blocks.back();
            m_Blocks.pop_back();
            m_BlocksMutex.Unlock();
        }
        else
        {
            m_BlocksMutex.Unlock();
            // The count is raised before the test to reserve a place, and lowered again if there
            // was none. A worker that has stopped returns no more blocks, so without the error and
            // abort test this loop would never end.
            while (++m_BlocksInUse > kMaximumBlocksInUse)
            {
                --m_BlocksInUse;
                if (HasError() || m_Abort)
                    return;
                Thread::Sleep(kPollSeconds);
            }
            block.data = Pool().Take();
            if (block.data == nullptr)
            {
                --m_BlocksInUse;
                Fail("WWW: out of memory");
                return;
            }
        }
        const size_t piece = std::min(kDataBlockSize - block.length, length);
        memcpy(block.data + block.length, data, piece);
        block.length += piece;
        data += piece;
        length -= piece;
        Mutex::AutoLock lock(m_BlocksMutex);
        m_Blocks.push_back(block);
    }
    if (lastPiece)
        m_AllDataFed = true;
}

void* ZiruzWebStream::ThreadEntry(void* self)
{
    static_cast<ZiruzWebStream*>(self)->ThreadMain();
    return nullptr;
}

void ZiruzWebStream::ThreadMain()
{
    while (!m_Abort)
    {
        // Read before the queue is looked at: when it is true, every block is already queued, and
        // an empty queue means the end. Read afterwards, it could miss a block queued in between.
        const bool allDataFed = m_AllDataFed;
        for (;;)
        {
            m_BlocksMutex.Lock();
            // A partly filled block waits until all data is fed, because the feeder may still add
            // to it and the header must not be cut short.
            if (m_Blocks.empty() || (!allDataFed && m_Blocks.front().length < kDataBlockSize))
            {
                const bool empty = m_Blocks.empty();
                m_BlocksMutex.Unlock();
                if (empty && allDataFed)
                {
                    if (PassesLengthCheck())
                        FinishFileStream();
                    return;
                }
                break;
            }
            const DataBlock block = m_Blocks.front();
            m_Blocks.pop_front();
            m_BlocksMutex.Unlock();
            const bool processed = ProcessData(block);
            // Returned on failure as well: the block has left the queue, so the destructor would
            // not find it.
            ReturnBlock(block.data);
            if (!processed || m_Abort)
                return;
        }
        Thread::Sleep(kPollSeconds);
    }
}

void ZiruzWebStream::ReturnBlock(uint8_t* data)
{
    Pool().Give(data);
    --m_BlocksInUse;
}

// The first error wins. The text is written before the flag is released, so a thread that sees the
// flag through an acquiring load can read the text.
void ZiruzWebStream::Fail(const std::string& error)
{
    if (HasError())
        return;
    m_Error = error;
    m_HasError.store(true, std::memory_order_release);
}

bool ZiruzWebStream::ProcessData(const DataBlock& block)
{
    const uint8_t* data = block.data;
    size_t length = block.length;
    if (!IsHeaderParsed())
    {
        // The header must lie in the first block; it is never larger than a block holds.
        if (ParseZiruzWebStreamHeader(m_Header, data, data + length) != kWebStreamHeaderComplete)
        {
            Fail("Invalid Ziruz Web File (Can't parse header).");
            m_Abort = true;
            return false;
        }
        // A plain stream is as long as its header says: one that claims nothing beyond the header
        // would never deliver a directory, and would end without an error yet never be ready.
        if (!m_Header.compressed && m_Header.completeFileSize <= m_Header.headerSize)
        {
            Fail("Bad file length.");
            m_Abort = true;
            return false;
        }
        // The rest of the first block is already file data. Skipping the header also keeps it out
        // of m_BytesProcessed, which is compared with the levels' data byte counts.
        data += m_Header.headerSize;
        length -= m_Header.headerSize;
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    if (GetFileStream() == nullptr)
        CreateFileStream();
    FileStream* fileStream = GetFileStream();
    fileStream->FeedData(data, length);
    if (fileStream->HasError())
    {
        Fail(fileStream->GetError());
        fileStream->Finish();
        return false;
    }
    m_BytesProcessed += static_cast<int>(length);
    return true;
}

void ZiruzWebStream::CreateFileStream()
{
    Mutex::AutoLock lock(StreamsMutex());
    FileStream* fileStream = nullptr;
    // For example, a complete size of 1000 with a header of 64 leaves 936 bytes of data.
    const int32_t dataSize = int32_t(m_Header.completeFileSize - m_Header.headerSize);
    if (!m_Url.empty())
        fileStream = m_Header.compressed
                         ? static_cast<FileStream*>(new CompressedFileStreamDiskCache(m_Url, m_CacheVersion))
                         : new UncompressedFileStreamDiskCache(m_Url, m_CacheVersion, dataSize);
    else if (m_Header.compressed)
        fileStream = new CompressedFileStreamMemory();
    else
        fileStream = new UncompressedFileStream(dataSize);
    // Stored only once constructed, since other threads poll this pointer without the mutex.
    m_FileStream.store(fileStream, std::memory_order_release);
}

// Catches a download that ended early, including one that delivered nothing and so has no file
// stream. An earlier error passes, so that its text is kept and the file stream still gets
// finished.
bool ZiruzWebStream::PassesLengthCheck()
{
    FileStream* fileStream = GetFileStream();
    if (HasError() || (fileStream != nullptr && fileStream->GetProcessedSize() == fileStream->GetTotalSize()))
        return true;
    Fail("Bad file length.");
    m_Finished.store(true, std::memory_order_release);
    return false;
}

void ZiruzWebStream::FinishFileStream()
{
    if (FileStream* fileStream = GetFileStream())
    {
        fileStream->Finish();
        if (fileStream->HasError())
            Fail(fileStream->GetError());
    }
    // Stored last, so whoever sees the stream finished also finds the results or the error of
    // Finish.
    m_Finished.store(true, std::memory_order_release);
}

// Moves the level count forward and never back. With levels ending at 100, 250 and 400 processed
// bytes and 300 processed, two are complete.
void ZiruzWebStream::UpdateProgress()
{
    FileStream* fileStream = GetFileStream();
    if (HasError() || fileStream == nullptr)
        return;
    const std::vector<std::pair<uint32_t, uint32_t>>& levels = m_Header.levels;
    const uint32_t processed = fileStream->GetProcessedSize();
    size_t complete = m_LevelsComplete;
    while (complete < levels.size() && levels[complete].second <= processed)
        ++complete;
    if (complete == size_t(m_LevelsComplete))
        return;
    const FileStream::Kind kind = fileStream->GetKind();
    if (kind == FileStream::kCompressedMemory || kind == FileStream::kUncompressedMemory)
    {
        // Until the directory can be read the level count stays as it was, so the next call tries
        // again.
        if (!fileStream->ReadDirectoryFromFirstBlock(true))
            return;
    }
    else if (!IsFinished())
        return;
    m_LevelsComplete = static_cast<int>(complete);
    m_Ready = m_LevelsComplete >= int(m_Header.firstLevelCount);
    if (complete >= levels.size())
    {
        // No level is left to wait for, so UpdateAllZiruzWebStreams needn't visit this stream
        // again.
        Mutex::AutoLock lock(StreamsMutex());
        Unlist(this);
    }
}

void ZiruzWebStream::WaitForThreadAndUpdate()
{
    m_Thread.WaitForExit(false);
    UpdateProgress();
}

float ZiruzWebStream::GetProgressForLevel(int level)
{
    if (level < 0 || size_t(level) >= m_Header.levels.size())
    {
        ErrorStringAt("GetProgressForLevel level index is out of range", kZiruzWebStreamFile, __LINE__);
        return 0.0f;
    }
    if (level < m_LevelsComplete)
        return 1.0f;
    const uint32_t needed = m_Header.levels[level].first;
    // Avoids a division by zero: a level that needs no data is complete.
    if (needed == 0)
        return 1.0f;
    // With 1000 bytes needed and 250 processed this gives 0.25. The clamp is needed because blocks
    // don't end at level borders, so the count can pass the level.
    return std::clamp(float(m_BytesProcessed) / float(needed), 0.0f, 1.0f);
}

float ZiruzWebStream::GetProgress()
{
    if (!IsHeaderParsed())
        return 0.0f;
    // Levels count from 0, so a first level count of 1 asks for level 0.
    return GetProgressForLevel(int(m_Header.firstLevelCount) - 1);
}

void UpdateAllZiruzWebStreams()
{
    // Held for the whole walk, so a Release on another thread can't delete a stream in the copy.
    Mutex::AutoLock lock(StreamsMutex());
    // A stream leaves the list when its last level completes; the copy keeps the walk valid.
    const std::vector<ZiruzWebStream*> streams = Streams();
    for (ZiruzWebStream* stream : streams)
        stream->UpdateProgress();
}

// All streams are told to abort before the first wait, so their threads wind down side by side.
// The Release at the end may delete a stream whose owner has let go.
void AbortAllZiruzWebStreams()
{
    std::vector<ZiruzWebStream*> streams;
    {
        Mutex::AutoLock lock(StreamsMutex());
        streams = Streams();
        // Held while their threads are waited for: an owner may let go meanwhile.
        for (ZiruzWebStream* stream : streams)
        {
            stream->Retain();
            stream->Abort();
        }
    }
    // Without the mutex: a thread may need it to create its file stream before it sees the abort.
    for (ZiruzWebStream* stream : streams)
    {
        stream->WaitForThread();
        stream->Release();
    }
}
