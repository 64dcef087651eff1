#pragma once
#include <mono/metadata/object.h>

class ParticleSystem;

// The particle record arrays of the managed ParticleSystem: a null array counts as empty, and a size
// outside 0..length takes the array's length.
int GetParticlesForScript(ParticleSystem& system, MonoObject* particles);
void SetParticlesForScript(ParticleSystem& system, MonoObject* particles, int size);
