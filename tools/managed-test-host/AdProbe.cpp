/*
 * Loads house ads into the shared ad services and taps them.
 */
#include "tools/managed-test-host/AdProbe.h"
#include "Platform/Host/AdServices.h"

bool LoadProbeHouseAds(const std::string& path)
{
    std::string error;
    return host::GetAdServices().Load(path, error);
}

bool TapProbeAd(float x, float y)
{
    host::InputEvent event;
    event.touch.identity = 1;
    event.touch.x = x;
    event.touch.y = y;
    event.touch.phase = host::kTouchEventBegan;
    const bool began = host::GetAdServices().HandleInput(event);
    event.touch.phase = host::kTouchEventEnded;
    // HandleInput stands before the && so that the touch's end is delivered even when its start
    // returned false.
    return host::GetAdServices().HandleInput(event) && began;
}
