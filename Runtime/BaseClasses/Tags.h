#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include <string>
#include <vector>

const int kLayerCount = 32;
const int kFirstUserTag = 20000;
const int kLastUserTag = 30000;

// Gives tag numbers and layer indices their names. The name tables are process-wide and outlive
// any TagManager object; reading a TagManager rebuilds them. Main thread only.
class TagManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TagManager, GlobalGameManager, kTagManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    TagManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

    static std::string TagToString(int tag);
    static int StringToTag(const std::string& name);
    static std::string LayerToString(int layer);
    static int StringToLayer(const std::string& name);
    // Duplicates never replace an entry; they are reported.
    static void RegisterTag(int tag, const std::string& name);
    static void RegisterLayer(int index, const std::string& name);
    // Clears the tables and enters the built-in tags and layers.
    static void RebuildNameMaps();

    // The serialized "tags" list and the 32 layer fields. Writing lists the user tags in tag order
    // and always ends the list with an empty name.
    static void GetSerializedNames(std::vector<std::string>& tags, std::string (&layers)[kLayerCount]);
    // After reading: the tables are rebuilt, the user tags numbered from 20000 and layers 8 to 31
    // named; the values read for layers 0 to 7 are ignored.
    static void SetSerializedNames(const std::vector<std::string>& tags, const std::string (&layers)[kLayerCount]);

protected:
    ~TagManager() override {}
};
