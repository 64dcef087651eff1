#pragma once
#include <string>

// The Game Center service the scripts reach, made anew over the given files. Main thread.
void RestartProbeGameCenter(const std::string& storePath, const std::string& descriptionsPath);
bool PumpProbeGameCenterFrames(int count);
