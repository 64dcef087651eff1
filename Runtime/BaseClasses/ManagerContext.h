#pragma once

class Object;

// The process-wide table of managers by fixed index, then their class IDs (-1 until
// InitializeManagerContextClasses, and for a manager class the build does not register).
// Main thread only.
struct ManagerContext
{
    enum
    {
        kPlayerSettings = 0,
        kInputManager = 1,
        kTagManager = 2,
        kAudioManager = 3,
        kScriptMapper = 4,
        kMonoManager = 5,
        kRenderManager = 6,
        kTimeManager = 7,
        kAnimationManager = 8,
        kDelayedCallManager = 9,
        kPhysicsManager = 10,
        kBuildSettings = 11,
        kNotificationManager = 12,
        kQualitySettings = 13,
        kResourceManager = 14,
        kNetworkManager = 15,
        kMasterServerInterface = 16,
        kNavMeshLayers = 17,
        kGlobalManagerCount = 18,
        kScene = 18,
        kRenderSettings = 19,
        kHaloManager = 20,
        kLightmapSettings = 21,
        kNavMeshSettings = 22,
        kManagerCount = 23,
    };

    Object* m_Managers[kManagerCount];
    int m_ManagerClassIDs[kManagerCount];
};

// Constant-initialised, so whole before any static's initialiser asks it.
extern ManagerContext g_ManagerContextTable;
inline ManagerContext& GetManagerContextTable() { return g_ManagerContextTable; }
// The class name of each slot's manager.
const char* GetManagerContextClassName(int index);
// Looks the slots' class IDs up by name; runs once the class tables exist.
void InitializeManagerContextClasses();

// The empty slot's default manager, made and put in the slot; a slot whose class the build lacks
// logs the name and aborts. Out of line, so that the look-ups below inline.
Object& ProduceDefaultManager(int index);

// For optional managers: null when the slot is empty or the index is outside the table.
inline Object* GetManagerPtrFromContext(int index)
{
    return index >= 0 && index < ManagerContext::kManagerCount ? g_ManagerContextTable.m_Managers[index] : nullptr;
}

// For managers that always exist: an empty slot gets its class's default manager.
inline Object& GetManagerFromContext(int index)
{
    if (Object* manager = GetManagerPtrFromContext(index))
        return *manager;
    return ProduceDefaultManager(index);
}

Object* GetGameManagerIfExists(int index);
void SetManagerInContext(int index, Object* manager);

// True from the first level's load until the player quits.
bool IsWorldPlaying();
void SetWorldPlaying(bool playing);
