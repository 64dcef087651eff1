#pragma once
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <deque>
#include <string>

// Consumes a web stream file that arrives in pieces: the feeder (a download, or a bundle made from
// memory) copies the bytes into 128 KiB blocks, at most 9 of them held at a time; the stream's
// thread parses the header and hands the data to a file stream, which decompresses it into memory
// or writes it into the download cache; the main thread counts the levels that are complete.
// Reference counted: every holder retains it, the last release destroys it.
class ZiruzWebStream
{
public:
    static constexpr size_t kDataBlockSize = 131072;
    static constexpr int kMaximumBlocksInUse = 9;

    // A null or empty URL keeps the processed data in memory; otherwise it is cached under the URL
    // and version. The thread starts at once; the count starts at 0.
    ZiruzWebStream(const char* url, int cacheVersion);
    ZiruzWebStream(const ZiruzWebStream&) = delete;
    ZiruzWebStream& operator=(const ZiruzWebStream&) = delete;

    void Retain();
    void Release();

    // Feeder's thread. May sleep while the stream's thread catches up; stops early when the stream
    // has failed.
    void FeedDownloadData(const uint8_t* data, size_t length, bool lastPiece);

    // Any thread: returns once the stream's thread has taken every byte.
    void WaitForThread() { m_Thread.WaitForExit(false); }
    // Any thread: the stream's thread stops before its next block and the feeder at its next wait;
    // nothing more is processed, so nothing is installed into the cache.
    void Abort() { m_Abort = true; }

    // Main thread.
    void UpdateProgress();
    void WaitForThreadAndUpdate();
    float GetProgressForLevel(int level);
    float GetProgress();
    bool IsReady() const { return m_Ready; }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
    // Empty while there is no error.
    std::string GetError() const { return HasError() ? m_Error : std::string(); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Valid once the header is parsed.
    const ZiruzWebStreamHeader& GetHeader() const { return m_Header; }
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }
    int GetLevelsComplete() const { return m_LevelsComplete; }
    int GetAssetBundleID() const { return m_AssetBundleID; }
    void SetAssetBundleID(int instanceID) { m_AssetBundleID = instanceID; }
    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }

private:
    struct DataBlock
    {
        size_t length;
        uint8_t* data;
    };

    ~ZiruzWebStream();
    static void* ThreadEntry(void* self);
    void ThreadMain();
    bool ProcessData(const DataBlock& block);
    void CreateFileStream();
    bool PassesLengthCheck();
    void FinishFileStream();
    void Fail(const std::string& error);
    void ReturnBlock(uint8_t* data);

    std::atomic<int> m_BlocksInUse;
    std::string m_Url;
    int m_CacheVersion;
    int m_LevelsComplete;
    int m_RefCount;
    std::atomic<int> m_BytesProcessed;
    int m_AssetBundleID;
    bool m_Ready;
    std::atomic<bool> m_HeaderParsed;
    std::atomic<bool> m_Abort;
    std::atomic<bool> m_AllDataFed;
    std::atomic<bool> m_Finished;
    std::atomic<bool> m_HasError;
    std::string m_Error;
    ZiruzWebStreamHeader m_Header;
    Thread m_Thread;
    std::atomic<FileStream*> m_FileStream;
    std::deque<DataBlock> m_Blocks;
    Mutex m_BlocksMutex;
};

// Once per frame: updates every stream whose levels are not all complete.
void UpdateAllZiruzWebStreams();
// At shutdown, before the caching manager goes: aborts every stream whose levels are not all
// complete and waits for its thread, so that no download is written into a released cache. The
// streams stay alive until their owners release them.
void AbortAllZiruzWebStreams();
