#pragma once
#include "Runtime/Misc/AsyncOperation.h"
#include <cstddef>
#include <cstdint>

class AssetBundle;
class ZiruzWebStream;

// Builds a bundle from a web stream file held in memory: the stream decompresses a copy on its own
// thread, the background loader waits for it, and the bundle is made on the main thread. A header
// that is incomplete or wrong is logged and leaves the request done at once, without a bundle.
class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    // Queued unless refused; the caller holds the returned reference.
    static AssetBundleCreateRequest* Create(const uint8_t* data, size_t size);

    float GetProgress() override;
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // Null until done, and after a failure or the bundle's unloading.
    AssetBundle* GetAssetBundle() const;

private:
    AssetBundleCreateRequest() = default;
    ~AssetBundleCreateRequest() override;
    void Finish(int bundleID);

    ZiruzWebStream* m_Stream = nullptr;
    int m_AssetBundle = 0;
};
