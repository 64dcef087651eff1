#pragma once
#include <string>

// The scene's navigation mesh and its crowd, which the host's player lacks of the shell's frame.
// Install makes the "TESM" tile set of a file the scene's mesh and moves the crowd in every frame
// of the player from then on, as the shell's frame does; Remove takes both away. Main thread.
bool InstallProbeNavMesh(const std::string& path);
void RemoveProbeNavMesh();
