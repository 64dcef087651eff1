#pragma once
#include <set>

class Object;

// The loaded level and the objects that survive level loads. Main thread only.
struct PlayerLevelState
{
    int loadedLevel = -1;
    // Levels that replaced the scene since start-up, the first one included.
    int levelLoads = 0;
    // Instance IDs; identifiers of destroyed objects stay and are skipped.
    std::set<int> keep;
};
PlayerLevelState& GetPlayerLevelState();

// Only while the world plays; the script calls use KeepAcrossLevelLoads, which does not ask.
void DontDestroyOnLoad(Object* object);
void KeepAcrossLevelLoads(Object* object);
