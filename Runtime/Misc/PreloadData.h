#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <vector>

// The assets a level reads before its own objects; the object of local identifier 1 in the level's
// shared-assets file.
class PreloadData : public NamedObject
{
    REGISTER_DERIVED_CLASS(PreloadData, NamedObject, kPreloadDataClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    PreloadData(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // Kept by the unused-asset collection without following its references.
    bool SkipInAssetGarbageTracking() const override { return true; }

    std::vector<PPtr<Object>> m_Assets;

protected:
    ~PreloadData() override {}
};
