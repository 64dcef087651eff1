#include "Runtime/GUI/GUIDrawingState.h"

namespace
{
    bool s_Enabled = true;
}

bool IsGUIEnabled() { return s_Enabled; }
void SetGUIEnabled(bool enabled) { s_Enabled = enabled; }
