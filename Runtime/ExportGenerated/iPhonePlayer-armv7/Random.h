#pragma once
#include "math/Random.h"

// The one generator scripts draw from, seeded with the wall clock's seconds when the process starts.
RandomGenerator& GetScriptingRandom();
