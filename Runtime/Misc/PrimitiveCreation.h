#pragma once
#include "Runtime/BaseClasses/GameObject.h"

enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
};

// A new game object of the primitive's name with a mesh filter on the built-in mesh, a collider
// fitted to that mesh and a mesh renderer with the built-in diffuse material; null, making nothing,
// for a type outside the enumeration. Main thread only.
GameObject* CreatePrimitive(int type);
