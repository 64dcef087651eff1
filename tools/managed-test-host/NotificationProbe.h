#pragma once
#include <string>

// Sets the clock the local notifications fire by and reads their schedule again. Main thread.
void SetProbeNotificationClock(double secondsSinceReferenceDate);
bool ReceiveProbeLaunchPayload(const std::string& path);
