#include "services/quellonCircle/InterfaceOrientation.h"

namespace
{
    // The player starts in landscape, as the game declares.
    int s_Orientation = 3;
}

int quellon::GetInterfaceOrientation() { return s_Orientation; }

void quellon::SetInterfaceOrientation(int orientation)
{
    if (orientation >= 1 && orientation <= 4)
        s_Orientation = orientation;
}

bool quellon::IsInterfaceLandscape() { return s_Orientation == 3 || s_Orientation == 4; }
