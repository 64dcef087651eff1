#pragma once
#include "PlatformDependent/iPhonePlayer/iPhoneGameCenter.h"
#include <string>
#include <vector>

typedef struct _MonoObject MonoObject;

// The natives of GameCenterPlatform and GcLeaderboard beyond plain forwards, and the receiver that
// turns the device layer's answers into calls of GameCenterPlatform's static members (and a
// GcLeaderboard's) by name. A call that throws is logged; the exception goes no further, least of
// all into the service's thread.

// Made when the internal calls are registered, on the main thread.
void InstallGameCenterScriptReceiver();

std::vector<std::string> StringArrayFromScript(MonoObject* array);
// The local player's picture: made from the photo the last authentication brought, else the one
// held while signed in, else a new 76 x 76 placeholder, which is held then.
MonoObject* GameCenterUserImageForScript();

void LoadLeaderboardForScript(MonoObject* leaderboard, const std::string& category, int from, int count,
                              int playerScope, int timeScope);
void LoadLeaderboardWithUsersForScript(MonoObject* leaderboard, const std::string& category, int timeScope,
                                       MonoObject* playerIDs);
// False without a load.
bool IsLeaderboardLoadingForScript(MonoObject* leaderboard);
void DisposeLeaderboardForScript(MonoObject* leaderboard);
