#pragma once
#include <string>

// The application's folders as the script API reports them.

// The bundle's "Data" folder, and "Raw" inside it.
std::string GetDataPath();
std::string GetStreamingAssetsPath();
// The user's documents and caches folders, created with their parents when missing;
// "" when the platform gives none or it cannot be created.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
