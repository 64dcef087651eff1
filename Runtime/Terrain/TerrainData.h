#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include <set>

// The flags of "OnTerrainChanged".
enum TerrainChangedFlags
{
    kTreeInstancesChanged = 2,
    kReloadEverything = 8,
    kRemoveDirtyDetails = 16,
    kTerrainDataDestroyed = 256,
};

// The terrain asset: the height map, the splat, detail and tree stores, and the game objects that use
// it, which hear of every change through "OnTerrainChanged". Main thread only, but for
// AwakeAfterThreadedLoad.
class TerrainData : public NamedObject, public HeightmapOwner
{
    REGISTER_DERIVED_CLASS(TerrainData, NamedObject, kTerrainDataClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    TerrainData(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterThreadedLoad() override;
    // After a threaded read the detail prototypes are prepared at once, finishing the atlas packed
    // while loading; otherwise at the first detail render.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void AddUser(GameObject* user);
    void RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    // Sends "OnTerrainChanged" with the flags to every user that still exists, in identifier order.
    void UpdateUsers(int flags) override;

    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    const TreeDatabase& GetTreeDatabase() const { return m_TreeDatabase; }

protected:
    ~TerrainData() override;

private:
    // A record that does not hold together is logged and emptied, so nothing reads past its arrays.
    void EmptyInconsistentRecords();

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;
};
