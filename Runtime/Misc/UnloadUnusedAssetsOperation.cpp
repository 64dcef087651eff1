#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GarbageCollectSharedAssets();
    m_Progress = 1.0f;
    SetComplete();
}
