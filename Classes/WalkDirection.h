#pragma once
#include <string>

// Where a play script's walk steers the played character: the window's direction (any length, y
// down) from it to the nearest active object of the name, as the main camera shows both; false
// while there is no played character, no such object or no main camera, or either lies behind it.
// The played character is the one the game's touch pad moves (its PlayerCharacterController).
bool FindWalkDirection(const std::string& object, float& dx, float& dy);
