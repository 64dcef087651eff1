/*
 * Implements three abstract manager classes and the base destructor's unregistering.
 */
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"

IMPLEMENT_ABSTRACT_CLASS(GameManager)
IMPLEMENT_ABSTRACT_CLASS(GlobalGameManager)
IMPLEMENT_ABSTRACT_CLASS(LevelGameManager)

GameManager::~GameManager()
{
    ManagerContext& context = GetManagerContextTable();
    // The scan runs to the end because one manager may fill several slots.
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        if (context.m_Managers[i] == this)
            context.m_Managers[i] = nullptr;
}
