#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
    const char* const kManagerClassNames[ManagerContext::kManagerCount] = {
        "PlayerSettings",        "InputManager",       "TagManager",      "AudioManager",
        "ScriptMapper",          "MonoManager",        "RenderManager",   "TimeManager",
        "AnimationManager",      "DelayedCallManager", "PhysicsManager",  "BuildSettings",
        "NotificationManager",   "QualitySettings",    "ResourceManager", "NetworkManager",
        "MasterServerInterface", "NavMeshLayers",      "Scene",           "RenderSettings",
        "HaloManager",           "LightmapSettings",   "NavMeshSettings",
    };

    ManagerContext MakeEmptyContext()
    {
        ManagerContext context;
        for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        {
            context.m_Managers[i] = nullptr;
            context.m_ManagerClassIDs[i] = -1;
        }
        return context;
    }

    bool IsContextIndex(int index) { return index >= 0 && index < ManagerContext::kManagerCount; }
}

ManagerContext& GetManagerContextTable()
{
    static ManagerContext context = MakeEmptyContext();
    return context;
}

const char* GetManagerContextClassName(int index) { return IsContextIndex(index) ? kManagerClassNames[index] : ""; }

void InitializeManagerContextClasses()
{
    ManagerContext& context = GetManagerContextTable();
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        context.m_ManagerClassIDs[i] = Object::StringToClassID(kManagerClassNames[i]);
}

Object& GetManagerFromContext(int index) { return *GetManagerPtrFromContext(index); }

Object* GetManagerPtrFromContext(int index)
{
    return IsContextIndex(index) ? GetManagerContextTable().m_Managers[index] : nullptr;
}

Object* GetGameManagerIfExists(int index) { return GetManagerPtrFromContext(index); }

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
