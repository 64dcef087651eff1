#pragma once
#include "Runtime/Misc/AsyncOperation.h"
#include <string>
#include <vector>

// Loads the cached bundle of an URL and version on the background loader: the loading thread checks
// the entry's files against the digests recorded when they were stored and opens them as serialized
// files; the main thread then makes their bundle. An entry that is missing, not valid or whose files
// changed is a miss (no bundle, no error), so the caller downloads it again and the new download
// replaces the entry.
class AsyncCachedZiruzWebStream final : public PreloadManagerOperation
{
public:
    AsyncCachedZiruzWebStream(const std::string& url, int version) : m_Url(url), m_Version(version) {}

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // Once done: the bundle's instance ID, 0 for none.
    int GetAssetBundle() const { return m_AssetBundle; }
    // Once done: empty on success and for a miss.
    const std::string& GetError() const { return m_Error; }
    bool IsAlreadyLoaded() const { return m_AlreadyLoaded; }

private:
    ~AsyncCachedZiruzWebStream() override = default;

    int m_AssetBundle = 0;
    std::string m_Url;
    std::string m_Error;
    int m_Version;
    bool m_AlreadyLoaded = false;
    std::vector<std::string> m_OpenedFiles;
};

// A new cached load, already queued on the background loader; the caller holds one reference.
// Main thread.
AsyncCachedZiruzWebStream* CreateCachedLoad(const std::string& url, int version);
