#pragma once
#include "Runtime/Misc/LevelPersistence.h"
#include <string>
#include <vector>

class Object;

// Global managers, from the main data file: the five needed before graphics, then all 18. Each
// answers empty text or the reason it failed.
std::string PreloadGlobalManagers(const std::string& path);
std::string PlayerLoadGlobalManagers(const std::string& path);
std::string ValidateGlobalManagers();
// Refills every manager slot from the loaded managers of its exact class, making the missing ones.
void ResolveManagersFromLoadedObjects(const std::vector<int>& managerIDs);
Object* CreateDefaultManager(int classID);

// Levels.
void PlayerLoadFirstLevel();
// By name (index -1) or by index; false, logged, when the build has no such level.
bool ResolveLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                       int& levelIndex);
bool HasStreamedLevel(const std::string& name);
// The main-thread halves of the three level loads of a preload operation.
void PlayerLoadLevel(int levelIndex, const std::string& levelPath, const std::vector<int>& managerIDs);
void LoadMainDataLevel(const std::vector<int>& managerIDs);
void LoadAdditiveLevelObjects(const std::string& levelPath, const std::vector<int>& loadedObjectIDs);
int GetLoadedLevel();
// Loads that replaced the scene, the first level's included; additive loads do not count.
int GetLevelLoadCount();
int GetLevelCount();
std::string GetLoadedLevelName();
bool IsLoadingLevel();
