#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ZiruzWebStream;

// One asset of a bundle: its object and the range of the preload table to read before it.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(className, "className");
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Transfer(hash, "hash");
    }
};

// The object inside a bundle that describes the rest: asset paths (lower case) to assets, the main
// asset, and the preload table that lists what each asset needs loaded first. It holds instance
// IDs only, never pointers to its assets, so unloading them leaves it valid. Main thread.
class AssetBundle : public NamedObject
{
    REGISTER_DERIVED_CLASS(AssetBundle, NamedObject, kAssetBundleClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::multimap<std::string, AssetInfo> Container;

    AssetBundle(MemoryLabel memoryLabel, ObjectCreationMode mode);
    // Every bundle is a root of the unused-asset collection, which does not follow its references.
    bool SkipInAssetGarbageTracking() const override { return true; }

    // The entries under the lower-cased name, in file order.
    std::pair<Container::const_iterator, Container::const_iterator> GetPathRange(const std::string& name) const;
    // Reads the preload range of the named asset (the main asset for an empty name) unless the
    // asset is loaded already.
    void PreloadAssetDependencies(const std::string& name);
    // The instance IDs PreloadAssetDependencies would read; none when it would read nothing.
    std::vector<int> GetAssetDependencies(const std::string& name) const;
    // Reads the objects of the asset's preload range, loaded or not.
    void ResolvePreloadRange(const AssetInfo& info) const;
    bool Contains(const std::string& name) const;

    const Container& GetContainer() const { return m_Container; }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }
    const std::vector<PPtr<Object>>& GetPreloadTable() const { return m_PreloadTable; }
    const std::vector<AssetBundleScriptInfo>& GetScriptCompatibility() const { return m_ScriptCompatibility; }
    const std::vector<std::pair<int32_t, uint32_t>>& GetClassCompatibility() const { return m_ClassCompatibility; }

    // What the bundle was opened from; released or unloaded with it.
    void SetWebStream(ZiruzWebStream* stream);
    ZiruzWebStream* GetWebStream() const { return m_WebStream; }
    std::vector<std::string>& GetLoadedFiles() { return m_LoadedFiles; }

    // Whether the loaded scripts read the bundle's script entries as they were written. The script
    // runtime installs it while it has scripts; without one every entry passes.
    typedef bool ScriptCompatibilityCheck(const std::vector<AssetBundleScriptInfo>& scripts);
    static void SetScriptCompatibilityCheck(ScriptCompatibilityCheck* check);
    bool CheckScriptCompatibility() const;

protected:
    ~AssetBundle() override;

private:
    // The first entry under the name, or the main asset for an empty name; false when absent.
    bool SelectAsset(const std::string& name, AssetInfo& info) const;
    // The part of the asset's preload range that lies in the table, as [first, second).
    std::pair<size_t, size_t> ClipPreloadRange(const AssetInfo& info) const;

    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;

    ZiruzWebStream* m_WebStream;
    std::vector<std::string> m_LoadedFiles;
};
