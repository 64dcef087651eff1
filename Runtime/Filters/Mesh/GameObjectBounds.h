#pragma once
#include "math/AABB.h"

class Renderer;
namespace Ziruz
{
    class GameObject;
}

// A game object's size from what it shows: its first renderer when that is enabled and active, else
// the shared mesh of its mesh filter. False, with the zero box, when it has neither. Main thread only.
// In world space (a script's renderer bounds):
bool CalculateWorldBounds(Ziruz::GameObject& gameObject, AABB& bounds);
// In the game object's own transform space (colliders and agents fitting themselves to it):
bool CalculateLocalBounds(Ziruz::GameObject& gameObject, AABB& bounds);

// The renderer's game object is active and its own enabled flag set.
bool IsRendererEnabledAndActive(const Renderer& renderer);
