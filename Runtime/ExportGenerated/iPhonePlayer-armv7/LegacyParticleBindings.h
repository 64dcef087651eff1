#pragma once
#include <mono/metadata/object.h>

class ParticleAnimator;
class ParticleEmitter;
class ParticleRenderer;

// The array properties of the legacy particle components' script faces. A null array given to an
// emitter counts as empty; the animator's and the renderer's setters are handed non-null arrays.
MonoObject* GetLegacyParticlesForScript(const ParticleEmitter& emitter);
void SetLegacyParticlesForScript(ParticleEmitter& emitter, MonoObject* particles);
MonoObject* GetColorAnimationForScript(const ParticleAnimator& animator);
// Exactly five colours, else the engine's script exception and nothing stored.
void SetColorAnimationForScript(ParticleAnimator& animator, MonoObject* colors);
MonoObject* GetUVTilesForScript(const ParticleRenderer& renderer);
void SetUVTilesForScript(ParticleRenderer& renderer, MonoObject* rectangles);
