#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Vector3.h"

// How fast a game object's own rigid body moves, for areas beside physics that may not link it (a
// sound source's Doppler). Physics installs the reader when its rigid body class is set up; without
// one no game object has a body. Main thread only.
using BodyVelocityReader = bool (*)(GameObject& gameObject, Vector3f& velocity);

void SetBodyVelocityReader(BodyVelocityReader reader);
// False, and the velocity untouched, when the game object has no rigid body.
bool GetBodyVelocity(GameObject& gameObject, Vector3f& velocity);
