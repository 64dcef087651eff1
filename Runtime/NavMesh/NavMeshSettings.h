#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

class NavMesh;
class NavMeshData;

// A scene's navigation mesh; loading it hands the mesh to the crowd. Main thread only.
class NavMeshSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshSettings, LevelGameManager, kNavMeshSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    NavMeshSettings(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}
    // The crowd manager lives as long as the class system.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    NavMesh* GetNavMesh() const;
    void SetNavMesh(NavMesh* mesh);
    // The current mesh's Detour data, null without one.
    NavMeshData* GetNavMeshData() const;

    void SetOffMeshActivated(unsigned polygon, bool activated);
    void SetOffMeshOccupied(unsigned polygon, bool occupied);
    void SetOffMeshCostOverride(unsigned polygon, float cost);
    void SetOffMeshOwner(unsigned polygon, int instanceID);

protected:
    ~NavMeshSettings() override {}

private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettingsPtr();
