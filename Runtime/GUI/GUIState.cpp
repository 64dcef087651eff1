/*
 * Holds the single GUI record, handed out by reference for changing.
 */
#include "Runtime/GUI/GUIState.h"

namespace
{
    GUIState s_GUIState;
}

GUIState& GetGUIState() { return s_GUIState; }
