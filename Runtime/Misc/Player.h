#pragma once
#include <string>

// The engine side of start-up, pause and quit, called by the application shell in a fixed
// order: PlayerInitEngineNoGraphics, PlayerInitEngineGraphics once the device exists, then
// PlayerLoadFirstLevel. Each start-up step prints its reason and answers false on failure.
// Main thread only.

enum PlayerRunState
{
    kPlayerRunning = 0,
    // Also while a quit is in progress.
    kPlayerPaused = 2,
};

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
bool InitializeEngine();
bool InitializeEngineGraphics();

// 0 resumes, 2 pauses; refused until the build settings are loaded.
void SetPlayerPause(int state);
int GetPlayerRunState();
bool GetRunInBackground();
void SetRunInBackground(bool runInBackground);

// False when a script cancelled an unforced quit.
bool RequestPlayerQuit(bool force);
bool PlayerShutdown(bool cleanupEverything, bool force);
void CleanupEngine();
void UnloadAllObjects();
