#pragma once
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include <atomic>
#include <string>

class AssetBundle;
class AsyncCachedZiruzWebStream;

// The download behind WWW.LoadFromCacheOrDownload: the asset bundle of an URL and version, taken
// from the bundle cache when it holds the pair, else downloaded into the cache and then read back
// from it. It owns one worker at a time: the cache load, or a download (with the cache, or once
// more without it when writing the cache failed or the pair cannot be read back). Its only product
// is the bundle: the byte accessors refuse. Main thread; retain and release from any thread.
class WWWCached final : public WWW
{
public:
    // Starts with a reference count of 0, like every download.
    WWWCached(const char* url, int version);

    int Retain() override;
    int Release() override;
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    uint32_t GetSize() override;
    uint32_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    bool IsDone() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    // Refuses (logged) after a failure; true once the data may be read.
    bool IsDownloadingDone() override;
    // Blocks until IsDone, driving the download and the background loader.
    void WaitForZiruzWebStream() override;
    int GetType() override { return kCachedType; }
    void SetThreadPriority(int priority) override;

    // Blocks until done; null when there is no bundle.
    AssetBundle* GetAssetBundle();

private:
    ~WWWCached() override;
    void StartDownload(bool useCache);
    void DropCacheLoad();
    void DropDownload();
    // The cache load is done and produced a bundle.
    bool HasCachedBundle() const;
    void Fail(const std::string& error);

    std::atomic<int> m_RefCount;
    std::string m_Url;
    int m_Version;
    std::string m_Error;
    bool m_Done;
    bool m_LoadingFromCache;
    WWW* m_Download;
    bool m_DownloadUsesCache;
    AsyncCachedZiruzWebStream* m_CacheLoad;
    bool m_BundleHandedOut;
};
