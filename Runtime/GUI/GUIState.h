#pragma once
#include "Runtime/GUI/IDList.h"
#include <cstdint>

// The process's one GUI record: the counter every control identifier comes from (never lowered, so
// identifiers are unique across scripts, lists and assembly reloads; 0 is never handed out) and the
// identifiers of the in-game windows with the pinned handle of their managed wrapper (0 while none).
struct GUIState
{
    int m_NextControlID = 1;
    IDList m_InGameWindowList;
    uint32_t m_InGameWindowListHandle = 0;
};

GUIState& GetGUIState();
