#pragma once
#include "Runtime/Graphics/Transform/Transform.h"

// The transform natives that are more than a forward to the engine's hierarchy. Each raises its
// managed exception pending and returns a neutral value.

// "Transform child out of bounds" outside 0 .. child count - 1.
Transform* GetChildChecked(Transform& transform, int index);
// NullReferenceException for a parent that is null or gone.
bool IsChildOfChecked(const Transform& transform, const Transform* parent);
// Every child becomes a root, keeping its world pose, in the old child order.
void DetachChildren(Transform& transform);
// Turns the forward axis towards the world point with the up hint; a degenerate up falls back to
// the shortest turn, and a target at the transform's own position leaves the rotation alone.
void LookAt(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp);
