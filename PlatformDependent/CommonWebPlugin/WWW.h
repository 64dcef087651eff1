#pragma once
#include <cstdint>
#include <map>
#include <string>

class ZiruzWebStream;
class AudioClip;

// One URL fetched asynchronously, optionally with a POST body and request headers. The bytes that
// arrive are watched for a web stream file; once its header is complete every byte goes to a
// ZiruzWebStream as well, so bundles decompress while they download. The transport is a subclass.
//
// The small interface other areas use (audio clips streaming from a download among them):
//   WWW::Create(...)       starts a download; Retain at once, Release when done;
//   GetProgress()          0 to 1 while the size is known;
//   GetData(), GetSize()   the bytes, once IsDownloadingDone(); GetPartialData/Size between
//                          LockPartialData and UnlockPartialData from any thread;
//   GetError()             null, or the failure's text;
//   IsDone()               done for a script (a web stream that is ready counts as done).
// Main thread unless said otherwise.
class WWW
{
public:
    typedef std::map<std::string, std::string> Headers;

    // A started download with a reference count of 0. A body of length 0 or less makes a GET, and
    // the headers are sent only with a body. Defined by the transport.
    static WWW* Create(const char* url, const char* postData, int postLength, const Headers& headers, bool cached,
                       int cacheVersion);

    virtual ~WWW();
    virtual int Retain() = 0;
    virtual int Release() = 0;
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    // Any thread: keeps the partial buffer from moving.
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    virtual const char* GetError() = 0;
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool IsDownloadingDone() = 0;
    // Blocks until the web stream has consumed all data; at once without a stream.
    virtual void WaitForZiruzWebStream() = 0;
    virtual int GetSecurityPolicy() { return 1; }
    static constexpr int kPlainType = 1;
    static constexpr int kCachedType = 2;
    virtual int GetType() = 0;
    virtual ZiruzWebStream* GetZiruzWebStream() { return m_ZiruzWebStream; }
    virtual void SetThreadPriority(int priority);

    int GetThreadPriority() const { return m_ThreadPriority; }
    // The complete size from the web stream's header, 0 while unknown.
    uint32_t GetWebStreamCompleteSize();
    // Set and cleared by a clip that streams from this download.
    AudioClip* m_AudioClip = nullptr;

protected:
    WWW(bool cached, int cacheVersion);
    // After each arrival of data with false, once after the last byte with true.
    void FeedZiruzWebStream(bool isDone);

    std::string m_ResponseHeaders;

private:
    ZiruzWebStream* m_ZiruzWebStream;
    bool m_DidParseZiruzWebStream;
    int32_t m_StreamBytesFed;
    bool m_Cached;
    int32_t m_CacheVersion;
    int32_t m_ThreadPriority;
};
