/*
 * Looks up assets by path in a bundle's table and reads the objects they need loaded first. A name
 * goes through SelectAsset to an AssetInfo, whose range ClipPreloadRange fits to the preload
 * table; the entries are then either dereferenced or returned as instance IDs. Transfer fills
 * these tables from the stored bundle, while the web stream is a counted reference held only at
 * run time.
 */
#include "Runtime/Misc/AssetBundle.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

IMPLEMENT_CLASS(AssetBundle)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

namespace
{
    // Shared by all bundles; null until a check is installed.
    AssetBundle::ScriptCompatibilityCheck* s_ScriptCompatibilityCheck = nullptr;
}

void AssetBundle::SetScriptCompatibilityCheck(ScriptCompatibilityCheck* check) { s_ScriptCompatibilityCheck = check; }

bool AssetBundle::CheckScriptCompatibility() const
{
    return s_ScriptCompatibilityCheck == nullptr || s_ScriptCompatibilityCheck(m_ScriptCompatibility);
}

AssetBundle::AssetBundle(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_WebStream(nullptr)
{
    SetHideFlags(kHideFlagsDontSave);
}

// Drops the bundle's reference through the setter, which accepts null.
AssetBundle::~AssetBundle() { SetWebStream(nullptr); }

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The names and order belong to the stored format, so bundles already written depend on them.
    // The web stream and the loaded files are left out because they describe this run only.
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
}

void AssetBundle::SetWebStream(ZiruzWebStream* stream)
{
    // Retain comes before Release: if the same stream is set again and this is its last reference,
    // the other order would destroy it.
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

std::pair<AssetBundle::Container::const_iterator, AssetBundle::Container::const_iterator> AssetBundle::GetPathRange(
    const std::string& name) const
{
    // Only the query is lower-cased, so a key stored with capitals would never be found.
    return m_Container.equal_range(ToLower(name));
}

bool AssetBundle::Contains(const std::string& name) const
{
    const auto range = GetPathRange(name);
    return range.first != range.second;
}

bool AssetBundle::SelectAsset(const std::string& name, AssetInfo& info) const
{
    // An empty name succeeds even when the bundle has no main asset set. When a name is absent,
    // info stays as the caller passed it.
    if (name.empty())
    {
        info = m_MainAsset;
        return true;
    }
    const auto range = GetPathRange(name);
    if (range.first == range.second)
        return false;
    info = range.first->second;
    return true;
}

std::pair<size_t, size_t> AssetBundle::ClipPreloadRange(const AssetInfo& info) const
{
    // A hostile range is clipped to the table.
    const size_t begin = std::min<size_t>(size_t(std::max(info.preloadIndex, 0)), m_PreloadTable.size());
    // With a table of 10, index 8 and size 5 give [8, 10), and index -3 with size 4 gives [0, 4).
    // Both numbers become size_t before the sum, so it cannot overflow an int.
    const size_t end = std::min<size_t>(begin + size_t(std::max(info.preloadSize, 0)), m_PreloadTable.size());
    return { begin, end };
}

void AssetBundle::ResolvePreloadRange(const AssetInfo& info) const
{
    const auto range = ClipPreloadRange(info);
    // The results are dropped: dereferencing is done for its effect of loading the object.
    for (size_t i = range.first; i < range.second; ++i)
        m_PreloadTable[i].Dereference();
}

void AssetBundle::PreloadAssetDependencies(const std::string& name)
{
    AssetInfo info;
    // Asks by instance ID, since dereferencing the asset to test it would load it.
    if (SelectAsset(name, info) && FindLoadedObjectByInstanceID(info.asset.GetInstanceID()) == nullptr)
        ResolvePreloadRange(info);
}

std::vector<int> AssetBundle::GetAssetDependencies(const std::string& name) const
{
    std::vector<int> instanceIDs;
    AssetInfo info;
    // The same test as in PreloadAssetDependencies, so keep the two in step.
    if (!SelectAsset(name, info) || FindLoadedObjectByInstanceID(info.asset.GetInstanceID()) != nullptr)
        return instanceIDs;
    const auto range = ClipPreloadRange(info);
    for (size_t i = range.first; i < range.second; ++i)
        instanceIDs.push_back(m_PreloadTable[i].GetInstanceID());
    return instanceIDs;
}
