#pragma once
#include "Runtime/Dynamics/ControllerHitReport.h"

// The managed ControllerColliderHit of one hit: its fields written in declaration order, the
// controller's and the collider's wrappers first. Null when the engine assembly has no such class
// or its fields are not the seven the engine writes (logged).
void* MakeScriptControllerColliderHit(CharacterController& controller, const ControllerShapeHitRecord& hit);
