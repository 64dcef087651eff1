#pragma once
#include <string>

// The device's ads over house ads of a file the test wrote, in place of the application's; taps as
// the shell hands them in, in window points. Main thread.
bool LoadProbeHouseAds(const std::string& path);
bool TapProbeAd(float x, float y);
