/*
 * Runs as a state machine that advances when IsDone is polled: it looks in the cache, downloads on
 * a miss, then reads the stored bundle back through a second cache load. A transition drops the
 * worker just finished, and a poll that starts the next one answers false, so callers must keep
 * polling or block in WaitForZiruzWebStream. A memory-only download replaces the cached route when
 * caching is off, the cache is not ready, storing fails or the read-back finds nothing. Failures
 * are copied into m_Error and end the run.
 */
#include "Runtime/Misc/WWWCached.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/AsyncCachedZiruzWebStream.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kWWWCachedFile = "Runtime/Misc/WWWCached";
    const double kPollSeconds = 0.05;

    void RefuseDataAccess()
    {
        ErrorStringAt("WWWCached data can only be accessed using the assetBundle property!", kWWWCachedFile, __LINE__);
    }
}

WWWCached::WWWCached(const char* url, int version)
    : WWW(false, 0), m_RefCount(0), m_Url(url != nullptr ? url : ""), m_Version(version), m_Done(false),
      m_LoadingFromCache(false), m_Download(nullptr), m_DownloadUsesCache(false), m_CacheLoad(nullptr),
      m_BundleHandedOut(false)
{
    if (GetCachingManager().GetCachingEnabled())
        m_CacheLoad = CreateCachedLoad(m_Url, m_Version);
    else
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    DropCacheLoad();
    DropDownload();
}

int WWWCached::Retain() { return ++m_RefCount; }

int WWWCached::Release()
{
    // The count is kept in a local because the member is gone after the delete. Anything below 1
    // deletes, so an object that was never retained goes with its first Release (0 becomes -1).
    const int count = --m_RefCount;
    if (count < 1)
        delete this;
    return count;
}

const uint8_t* WWWCached::GetData()
{
    RefuseDataAccess();
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    RefuseDataAccess();
    return nullptr;
}

uint32_t WWWCached::GetSize()
{
    RefuseDataAccess();
    return 0;
}

uint32_t WWWCached::GetPartialSize()
{
    RefuseDataAccess();
    return 0;
}

bool WWWCached::HasCachedBundle() const
{
    return m_CacheLoad != nullptr && m_CacheLoad->IsDone() && m_CacheLoad->GetAssetBundle() != 0;
}

double WWWCached::GetETA()
{
    if (m_LoadingFromCache || HasCachedBundle() || m_Download == nullptr)
        return 0.0;
    return m_Download->GetETA();
}

float WWWCached::GetProgress()
{
    if (m_LoadingFromCache || HasCachedBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDownloadingDone()
{
    if (const char* error = GetError())
    {
        ErrorStringAt(FormatString("You are trying to load data from a www stream which had the following error when "
                                   "downloading.\n%s",
                                   error),
                      kWWWCachedFile, __LINE__);
        return false;
    }
    return m_Download == nullptr || m_Download->IsDownloadingDone();
}

void WWWCached::SetThreadPriority(int priority)
{
    // The base class keeps the value and StartDownload hands it on, so a download started later
    // gets it too.
    WWW::SetThreadPriority(priority);
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

void WWWCached::DropCacheLoad()
{
    if (m_CacheLoad != nullptr)
        m_CacheLoad->Release();
    m_CacheLoad = nullptr;
}

void WWWCached::DropDownload()
{
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
}

void WWWCached::StartDownload(bool useCache)
{
    DropDownload();
    PrintConsole("starting www download: %s\n", m_Url.c_str());
    m_Download = WWW::Create(m_Url.c_str(), nullptr, -1, WWW::Headers(), useCache, m_Version);
    m_DownloadUsesCache = useCache;
    // A new download has a reference count of 0; this reference is the one DropDownload gives
    // back.
    m_Download->Retain();
    m_Download->SetThreadPriority(GetThreadPriority());
}

void WWWCached::Fail(const std::string& error)
{
    m_Error = error;
    m_Done = true;
}

bool WWWCached::IsDone()
{
    if (m_Done)
        return true;
    if (m_Download == nullptr)
    {
        if (m_CacheLoad == nullptr || !m_CacheLoad->IsDone())
            return false;
        if (m_CacheLoad->GetAssetBundle() != 0)
        {
            AssetBundle* bundle = dynamic_instanceID_cast<AssetBundle>(m_CacheLoad->GetAssetBundle());
            // Runs on each poll, because success does not set m_Done. A bundle that was unloaded
            // meanwhile casts to null and still counts as done, without an error.
            const std::string error = bundle != nullptr ? AssetBundleCompatibilityError(*bundle, m_Url) : "";
            if (!error.empty())
            {
                Fail(error);
                return false;
            }
            return true;
        }
        // A miss without an error leads to a download. The first one goes through the cache when
        // that is ready; after a read-back, m_LoadingFromCache forces the uncached kind, which
        // keeps an unreadable entry from looping between download and cache.
        if (!m_CacheLoad->GetError().empty())
            Fail(m_CacheLoad->GetError());
        else
            StartDownload(!m_LoadingFromCache && GetCachingManager().GetCurrentCache().IsReady());
        DropCacheLoad();
        return false;
    }
    if (!m_Download->IsDone())
        return false;
    ZiruzWebStream* stream = m_Download->GetZiruzWebStream();
    if (!m_DownloadUsesCache)
    {
        // The uncached download stays alive after success, as GetAssetBundle builds the bundle
        // from its stream.
        if (m_Download->GetError() == nullptr)
            return true;
        Fail(m_Download->GetError());
    }
    else if (stream != nullptr && stream->HasError())
    {
        // Writing the cache failed: once more, kept in memory.
        StartDownload(false);
        return false;
    }
    else if (m_Download->GetError() != nullptr)
        Fail(m_Download->GetError());
    else
    {
        m_LoadingFromCache = true;
        PrintConsole("loading from cache: %s\n", m_Url.c_str());
        m_CacheLoad = CreateCachedLoad(m_Url, m_Version);
    }
    // Fail has copied the error text by now, so the download that supplied it can go.
    DropDownload();
    return false;
}

void WWWCached::WaitForZiruzWebStream()
{
    // IsDone does the switching between workers, so both pointers are looked at afresh on each
    // pass; a cache load is driven by UpdatePreloading.
    while (!IsDone())
    {
        if (m_Download != nullptr)
        {
            WaitForWWWDownload(*m_Download);
            m_Download->WaitForZiruzWebStream();
        }
        if (m_CacheLoad != nullptr)
            GetPreloadManager().UpdatePreloading();
        Thread::Sleep(kPollSeconds);
    }
}

AssetBundle* WWWCached::GetAssetBundle()
{
    WaitForZiruzWebStream();
    if (m_Download != nullptr && !m_DownloadUsesCache)
    {
        m_Download->WaitForZiruzWebStream();
        return LoadAssetBundleFromStream(m_Download->GetZiruzWebStream(), m_Url);
    }
    if (m_CacheLoad == nullptr)
        return nullptr;
    // From here on the caller has the bundle, and Cancel must leave it loaded.
    m_BundleHandedOut = true;
    return dynamic_instanceID_cast<AssetBundle>(m_CacheLoad->GetAssetBundle());
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CacheLoad != nullptr && !m_BundleHandedOut)
    {
        // The load is waited out first, since a bundle finished after this point would stay loaded
        // with nobody to unload it.
        while (!m_CacheLoad->IsDone())
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(kPollSeconds);
        }
        if (AssetBundle* bundle = dynamic_instanceID_cast<AssetBundle>(m_CacheLoad->GetAssetBundle()))
            UnloadAssetBundle(*bundle, true);
    }
    m_Done = true;
}
