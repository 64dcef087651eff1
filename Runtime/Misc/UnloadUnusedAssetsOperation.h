#pragma once
#include "Runtime/Misc/AsyncOperation.h"

// A collection of unused assets queued on the background loader, so that it runs on the main thread
// between loads, never while the loading thread reads.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // Queued; the caller holds the returned reference.
    static UnloadUnusedAssetsOperation* Create();

    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

private:
    UnloadUnusedAssetsOperation() = default;
    ~UnloadUnusedAssetsOperation() override = default;
};
