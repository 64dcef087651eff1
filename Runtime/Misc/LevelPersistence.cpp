/*
 * Keeps the level state in one function-local static and records surviving objects by instance ID.
 */
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"

PlayerLevelState& GetPlayerLevelState()
{
    static PlayerLevelState state;
    return state;
}

void KeepAcrossLevelLoads(Object* object)
{
    // Keeping an object twice stores its ID once.
    if (object != nullptr)
        GetPlayerLevelState().keep.insert(object->GetInstanceID());
}

void DontDestroyOnLoad(Object* object)
{
    if (IsWorldPlaying())
        KeepAcrossLevelLoads(object);
}
