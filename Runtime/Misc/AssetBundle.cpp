#include "Runtime/Misc/AssetBundle.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

IMPLEMENT_CLASS(AssetBundle)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_WebStream(nullptr)
{
    SetHideFlags(kHideFlagsDontSave);
}

AssetBundle::~AssetBundle() { SetWebStream(nullptr); }

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
}

void AssetBundle::SetWebStream(ZiruzWebStream* stream)
{
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

std::pair<AssetBundle::Container::const_iterator, AssetBundle::Container::const_iterator> AssetBundle::GetPathRange(
    const std::string& name) const
{
    return m_Container.equal_range(ToLower(name));
}

bool AssetBundle::SelectAsset(const std::string& name, AssetInfo& info) const
{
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

void AssetBundle::PreloadAssetDependencies(const std::string& name)
{
    AssetInfo info;
    if (!SelectAsset(name, info) || info.preloadSize <= 0 ||
        FindLoadedObjectByInstanceID(info.asset.GetInstanceID()) != nullptr)
        return;
    // A hostile range is clipped to the table.
    const size_t begin = std::min<size_t>(size_t(std::max(info.preloadIndex, 0)), m_PreloadTable.size());
    const size_t end = std::min<size_t>(begin + size_t(info.preloadSize), m_PreloadTable.size());
    for (size_t i = begin; i < end; ++i)
        m_PreloadTable[i].Dereference();
}
