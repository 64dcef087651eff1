/*
 * Keeps one pointer and one class ID per manager index and fills an empty slot on demand.
 * InitializeManagerContextClasses turns the class names into IDs, and ProduceDefaultManager reads
 * those IDs later, so asking for a default manager before that step finds -1 and aborts. The
 * playing flag at the end is separate state that the table does not use.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdlib>

namespace
{
    // Indexed by the enum in ManagerContext, so the order must match it: entry 5 is the name for
    // kMonoManager. A name left out at the end would leave a null pointer in the last place.
    const char* const kManagerClassNames[ManagerContext::kManagerCount] = {
        "PlayerSettings",        "InputManager",       "TagManager",      "AudioManager",
        "ScriptMapper",          "MonoManager",        "RenderManager",   "TimeManager",
        "AnimationManager",      "DelayedCallManager", "PhysicsManager",  "BuildSettings",
        "NotificationManager",   "QualitySettings",    "ResourceManager", "NetworkManager",
        "MasterServerInterface", "NavMeshLayers",      "Scene",           "RenderSettings",
        "HaloManager",           "LightmapSettings",   "NavMeshSettings",
    };

    constexpr ManagerContext MakeEmptyContext()
    {
        ManagerContext context {};
        for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        {
            context.m_Managers[i] = nullptr;
            // The zero left by value-initialisation would pass for a class ID;
            // ProduceDefaultManager takes only -1 to mean that there is no class.
            context.m_ManagerClassIDs[i] = -1;
        }
        return context;
    }

    bool IsContextIndex(int index) { return index >= 0 && index < ManagerContext::kManagerCount; }
}

constinit ManagerContext g_ManagerContextTable = MakeEmptyContext();

const char* GetManagerContextClassName(int index) { return IsContextIndex(index) ? kManagerClassNames[index] : ""; }

void InitializeManagerContextClasses()
{
    ManagerContext& context = GetManagerContextTable();
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        context.m_ManagerClassIDs[i] = Object::StringToClassID(kManagerClassNames[i]);
}

// A call that needs a manager the data did not hold gets the default one rather than an empty slot.
Object& ProduceDefaultManager(int index)
{
    const int classID = IsContextIndex(index) ? GetManagerContextTable().m_ManagerClassIDs[index] : -1;
    Object* manager = classID == -1 ? nullptr : Object::Produce(classID);
    if (manager == nullptr)
    {
        ErrorStringAt(std::string("The ") + GetManagerContextClassName(index) + " manager is not part of this build",
                      "Runtime/BaseClasses/ManagerContext", __LINE__);
        std::abort();
    }
    manager->Reset();
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->SetName(GetManagerContextClassName(index));
    SetManagerInContext(index, manager);
    return *manager;
}

Object* GetGameManagerIfExists(int index) { return GetManagerPtrFromContext(index); }

// An index outside the table is ignored. Null empties the slot again, and a manager that is
// replaced is not destroyed here.
void SetManagerInContext(int index, Object* manager)
{
    if (IsContextIndex(index))
        GetManagerContextTable().m_Managers[index] = manager;
}

namespace
{
    bool s_WorldPlaying = false;
}

bool IsWorldPlaying() { return s_WorldPlaying; }

void SetWorldPlaying(bool playing) { s_WorldPlaying = playing; }
