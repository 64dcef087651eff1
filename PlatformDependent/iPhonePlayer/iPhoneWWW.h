#pragma once
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Threads/Mutex.h"
#include <string>

typedef void CURL;

// The download object's transport: one libcurl easy transfer on a process-wide multi handle, which
// UpdateWWWTransfers drives from the main loop, so every callback runs on the main thread. Only a
// status of 200 succeeds; redirects are followed; credentials in the URL are sent to its host only.
class iPhoneWWW final : public WWW
{
public:
    iPhoneWWW(const char* url, const char* postData, int postLength, const Headers& headers, bool cached,
              int cacheVersion);

    int Retain() override;
    int Release() override;
    const uint8_t* GetData() override { return m_Data; }
    const uint8_t* GetPartialData() override { return m_Data; }
    uint32_t GetSize() override { return m_Size; }
    uint32_t GetPartialSize() override { return m_Size; }
    double GetETA() override;
    void LockPartialData() override { m_PartialDataMutex.Lock(); }
    void UnlockPartialData() override { m_PartialDataMutex.Unlock(); }
    void Cancel() override;
    bool IsDone() override;
    float GetProgress() override;
    float GetUploadProgress() override { return m_UploadFinished ? 1.0f : 0.0f; }
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadingDone() override { return m_Finished; }
    void WaitForZiruzWebStream() override;
    int GetType() override { return kPlainType; }
    // The announced length, else the web stream's complete size, else 0.
    virtual uint32_t GetExpectedTotalSize();

    // From the transfer's callbacks (main thread).
    size_t OnData(const char* data, size_t length);
    size_t OnHeader(const char* data, size_t length);
    void OnFinished(int result);

private:
    ~iPhoneWWW() override;
    void Fail(const std::string& error);

    CURL* m_Handle;
    void* m_RequestHeaders;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    char m_ErrorBuffer[256];
    int m_Counter;
    Mutex m_Mutex;
    Mutex m_PartialDataMutex;

    bool m_Finished;
    bool m_UploadFinished;
    bool m_Aborted;
    uint8_t* m_Data;
    std::string m_Error;
    double m_ETA;
    uint32_t m_EstimatedSize;
    uint32_t m_AllocSize;
    uint32_t m_Size;
    double m_StartTime;
};

// Main loop, once per frame: moves every running transfer on and then updates the web streams.
void UpdateWWWTransfers();
// Drives the transfers until the download has finished (a blocking fetch).
void WaitForWWWDownload(WWW& download);
// A transfer that receives nothing for this long fails; 60 s unless set.
void SetWWWStallTimeout(double seconds);
