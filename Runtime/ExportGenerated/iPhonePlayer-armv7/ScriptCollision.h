#pragma once

struct Collision;
typedef struct _MonoObject MonoObject;

// A new managed Collision of the record, seen from the side its flipped byte names: the other
// side's body and collider, the relative velocity and the contact normals turned toward the
// receiver, each contact's colliders receiver first. Null when the engine assembly lacks Collision
// or ContactPoint, or they are not laid out as the engine writes them (logged).
MonoObject* CollisionToManaged(const Collision& record);

// Collisions and character-controller hits reach scripts: the script behaviours' argument of a
// collision message and the controller's hit maker.
void InstallPhysicsScriptBridges();
