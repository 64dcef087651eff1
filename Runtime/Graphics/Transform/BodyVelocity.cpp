/*
 * Forwards velocity queries to one installed function pointer, answering false while that pointer
 * is null.
 */
#include "Runtime/Graphics/Transform/BodyVelocity.h"

namespace
{
    BodyVelocityReader s_Reader = nullptr;
}

void SetBodyVelocityReader(BodyVelocityReader reader) { s_Reader = reader; }

bool GetBodyVelocity(GameObject& gameObject, Vector3f& velocity)
{
    return s_Reader != nullptr && s_Reader(gameObject, velocity);
}
