/*
 * Keeps the tag and layer names in one set of process-wide tables and moves them to and from
 * serialized data. Every static method works on what Tables returns; lookups only read it, while
 * RegisterTag and RegisterLayer add to it. Reading a TagManager goes through SetSerializedNames,
 * which first resets the tables to the built-in names and then registers the user names on top.
 * Writing takes the names back out through GetSerializedNames.
 */
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <map>

IMPLEMENT_CLASS(TagManager)
IMPLEMENT_OBJECT_SERIALIZE(TagManager)

// The names live in the process-wide tables, not in the object: writing takes them from there and
// reading rebuilds them.
template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::vector<std::string> tags;
    std::string layers[kLayerCount];
    if (transfer.IsWriting())
        GetSerializedNames(tags, layers);
    else
        // The other transfers start from the current names, so that a reader that finds no value
        // for a layer field leaves its name as it is.
        for (int i = 0; i < kLayerCount; ++i)
            layers[i] = LayerToString(i);
    transfer.Transfer(tags, "tags", kMetaSimpleEditor);
    // Fields run from "Builtin Layer 0" to "Builtin Layer 7", then from "User Layer 8" to "User
    // Layer 31".
    for (int i = 0; i < kLayerCount; ++i)
    {
        const bool builtin = i < 8;
        transfer.Transfer(layers[i], FormatString(builtin ? "Builtin Layer %d" : "User Layer %d", i).c_str(),
                          builtin ? kMetaNotEditable : kNoTransferFlags);
    }
    // Transfers that do not read leave the tables untouched.
    if (transfer.IsReading())
        SetSerializedNames(tags, layers);
}

namespace
{
    const char* const kTagsFile = "Runtime/BaseClasses/Tags";
    // The same boundary as the literal 8 in Transfer; change both together.
    const int kFirstUserLayer = 8;

    struct NameTables
    {
        std::map<std::string, int> stringToTag;
        // Must stay ordered by tag: GetSerializedNames finds the user range with lower_bound.
        std::map<int, std::string> tagToString;
        std::map<std::string, int> stringToLayer;
        std::string layerNames[kLayerCount];
    };

    NameTables& Tables()
    {
        // Built on the first call, so registration does not depend on the order of static
        // initialization.
        static NameTables tables;
        return tables;
    }

    int TagManagerInstanceID()
    {
        Object* manager = GetManagerPtrFromContext(ManagerContext::kTagManager);
        // 0 when the context holds no manager, so names can be registered and reported before one
        // exists.
        return manager != nullptr ? manager->GetInstanceID() : 0;
    }
}

std::string TagManager::TagToString(int tag)
{
    const std::map<int, std::string>& tags = Tables().tagToString;
    auto found = tags.find(tag);
    // An unknown tag and a tag registered with an empty name both give an empty string.
    return found != tags.end() ? found->second : std::string();
}

int TagManager::StringToTag(const std::string& name)
{
    const std::map<std::string, int>& tags = Tables().stringToTag;
    auto found = tags.find(name);
    return found != tags.end() ? found->second : -1;
}

std::string TagManager::LayerToString(int layer)
{
    // Only an index outside 0 to 31 is an error; an unnamed layer quietly gives an empty string.
    if (layer < 0 || layer >= kLayerCount)
    {
        ErrorStringAt("Layer index out of bounds", kTagsFile, 138);
        return std::string();
    }
    return Tables().layerNames[layer];
}

int TagManager::StringToLayer(const std::string& name)
{
    const std::map<std::string, int>& layers = Tables().stringToLayer;
    auto found = layers.find(name);
    return found != layers.end() ? found->second : -1;
}

void TagManager::RegisterTag(int tag, const std::string& name)
{
    NameTables& tables = Tables();
    if (!tables.stringToTag.emplace(name, tag).second && !name.empty())
        LogStringAt("Default GameObject Tag: " + name + " already registered", kTagsFile, 55, TagManagerInstanceID());
    // The two directions are checked separately. After the built-ins, RegisterTag(1, "Foo") makes
    // "Foo" find 1, but tag 1 stays "Respawn" and the clash is logged.
    if (!tables.tagToString.emplace(tag, name).second)
        LogStringAt("Default GameObject Tag for name: " + name + " already registered", kTagsFile, 58,
                    TagManagerInstanceID());
}

void TagManager::RegisterLayer(int index, const std::string& name)
{
    if (index < 0 || index >= kLayerCount)
        return;
    NameTables& tables = Tables();
    // Several unnamed layers are normal: the empty name finds the first of them, and the others
    // pass without a message.
    if (!tables.stringToLayer.emplace(name, index).second && !name.empty())
        LogStringAt("Default GameObject BitMask: " + name + " already registered", kTagsFile, 157,
                    TagManagerInstanceID());
    // A slot with an empty name counts as free and can still be named later.
    if (!tables.layerNames[index].empty())
        LogStringAt("Default GameObject BitMask for name: " + name + " already registered", kTagsFile, 162,
                    TagManagerInstanceID());
    else
        tables.layerNames[index] = name;
}

void TagManager::RebuildNameMaps()
{
    // Clearing comes first because registering never replaces an entry.
    NameTables& tables = Tables();
    tables.stringToTag.clear();
    tables.tagToString.clear();
    tables.stringToLayer.clear();
    for (std::string& name : tables.layerNames)
        name.clear();

    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
}

void TagManager::GetSerializedNames(std::vector<std::string>& tags, std::string (&layers)[kLayerCount])
{
    const NameTables& tables = Tables();
    tags.clear();
    for (auto i = tables.tagToString.lower_bound(kFirstUserTag);
         i != tables.tagToString.end() && i->first <= kLastUserTag; ++i)
        tags.push_back(i->second);
    // A list that was read already ends with an empty tag, so it does not grow with each round
    // trip: {"Enemy", ""} becomes tags 20000 and 20001 and is written back as the same two names.
    if (tags.empty() || !tags.back().empty())
        tags.push_back(std::string());
    for (int i = 0; i < kLayerCount; ++i)
        layers[i] = tables.layerNames[i];
}

void TagManager::SetSerializedNames(const std::vector<std::string>& tags, const std::string (&layers)[kLayerCount])
{
    // Built-ins go in first and so win a name clash: a first user tag "Player" is logged,
    // StringToTag("Player") stays 6, and tag 20000 still reads "Player".
    RebuildNameMaps();
    for (size_t j = 0; j < tags.size(); ++j)
        RegisterTag(kFirstUserTag + int(j), tags[j]);
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
        RegisterLayer(i, layers[i]);
}
