/*
 * Opens an asset bundle from bytes in memory as a queued request. Create checks the header, feeds
 * a stream and queues the request; Perform waits for the stream's thread, then IntegrateMainThread
 * builds the bundle and Finish records its instance ID.
 */
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kAssetBundleCreateRequestFile = "Runtime/Misc/AssetBundleCreateRequest.cpp";
}

AssetBundleCreateRequest* AssetBundleCreateRequest::Create(const uint8_t* data, size_t size)
{
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest();
    ZiruzWebStreamHeader header;
    switch (ParseZiruzWebStreamHeader(header, data, data + size))
    {
    case kWebStreamHeaderNeedsMoreData:
        ErrorStringAt("Asset bundle is incomplete", kAssetBundleCreateRequestFile, __LINE__);
        // Finished at once with no bundle and never queued, so Perform is not reached without a
        // stream.
        request->Finish(0);
        return request;
    case kWebStreamHeaderInvalid:
        ErrorStringAt("Error parsing asset bundle", kAssetBundleCreateRequestFile, __LINE__);
        request->Finish(0);
        return request;
    case kWebStreamHeaderComplete: break;
    }
    request->m_Stream = new ZiruzWebStream(nullptr, 0);
    request->m_Stream->SetThreadPriority(GetPreloadManager().GetThreadPriority());
    // This reference is the one the destructor releases.
    request->m_Stream->Retain();
    request->m_Stream->FeedDownloadData(data, size, true);
    // Queued last, because the loading thread may call Perform at once and needs the stream.
    GetPreloadManager().AddToQueue(request);
    return request;
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    if (m_Stream != nullptr)
        m_Stream->Release();
}

float AssetBundleCreateRequest::GetProgress()
{
    // No stream means the header was rejected, and such a request is already complete.
    if (m_Stream == nullptr)
        return 1.0f;
    m_Stream->UpdateProgress();
    m_Progress = m_Stream->GetProgress();
    return m_Progress;
}

// The main thread counts the stream's complete files, so the loading thread only waits.
void AssetBundleCreateRequest::Perform() { m_Stream->WaitForThread(); }

void AssetBundleCreateRequest::IntegrateMainThread()
{
    m_Stream->UpdateProgress();
    AssetBundle* bundle = LoadAssetBundleFromStream(m_Stream, "<unknown>");
    Finish(bundle != nullptr ? bundle->GetInstanceID() : 0);
}

void AssetBundleCreateRequest::Finish(int bundleID)
{
    // The result is stored before SetComplete, so whoever sees the request complete finds it.
    m_AssetBundle = bundleID;
    m_Progress = 1.0f;
    SetComplete();
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    return dynamic_instanceID_cast<AssetBundle>(m_AssetBundle);
}
