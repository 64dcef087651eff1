/*
 * Moves whole arrays between managed scripts and the native legacy particle components. Getters
 * allocate a managed array of the right length and let the component fill its storage directly;
 * setters hand the component a pointer into the managed array together with its length. Nothing is
 * converted on the way, so ScriptParticle, ColorRGBAf and Rectf must match the layout of their
 * managed element types.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/LegacyParticleBindings.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <mono/metadata/appdomain.h>
#include <vector>

namespace
{
    // Allocates the managed array and gives back the address of its first element through
    // elements, or null when count is 0, as there is no element to point at. T must be as large as
    // one managed element.
    template<class T>
    MonoObject* NewArray(MonoClass* element, size_t count, T** elements)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), element, count);
        *elements = count != 0 ? reinterpret_cast<T*>(mono_array_addr_with_size(array, sizeof(T), 0)) : nullptr;
        return reinterpret_cast<MonoObject*>(array);
    }

    // The pointer looks into the managed array's own storage and is not a copy. With a length of 0
    // it is null, so callers must go by count before reading.
    template<class T>
    const T* Elements(MonoObject* array, int& count)
    {
        MonoArray* a = reinterpret_cast<MonoArray*>(array);
        count = ManagedArrayLengthOrZero(a);
        return count != 0 ? reinterpret_cast<const T*>(mono_array_addr_with_size(a, sizeof(T), 0)) : nullptr;
    }
}

MonoObject* GetLegacyParticlesForScript(const ParticleEmitter& emitter)
{
    ScriptParticle* records;
    MonoClass* element = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "Particle");
    MonoObject* array = NewArray(element, size_t(emitter.GetParticleCount()), &records);
    // The array was sized from the same GetParticleCount, so the emitter's records fit exactly.
    emitter.ReadParticles(records, 0, emitter.GetParticleCount());
    return array;
}

void SetLegacyParticlesForScript(ParticleEmitter& emitter, MonoObject* particles)
{
    int count;
    const ScriptParticle* records = Elements<ScriptParticle>(particles, count);
    emitter.WriteParticles(records, count);
}

MonoObject* GetColorAnimationForScript(const ParticleAnimator& animator)
{
    ColorRGBAf* colors;
    MonoObject* array = NewArray(GetCommonClass(kCommonColor), ParticleAnimator::kColorCount, &colors);
    animator.GetColorAnimation(colors);
    return array;
}

void SetColorAnimationForScript(ParticleAnimator& animator, MonoObject* colors)
{
    int count;
    const ColorRGBAf* values = Elements<ColorRGBAf>(colors, count);
    // SetColorAnimation receives no count, so the length has to be checked before the pointer is
    // passed on.
    if (count != ParticleAnimator::kColorCount)
    {
        RaiseZiruzException(" Array needs to contain exactly 5 Colors for colorAnimation.");
        return;
    }
    animator.SetColorAnimation(values);
}

MonoObject* GetUVTilesForScript(const ParticleRenderer& renderer)
{
    const std::vector<Rectf>& frames = renderer.GetUVFrames();
    Rectf* rectangles;
    MonoObject* array = NewArray(GetCommonClass(kCommonRect), frames.size(), &rectangles);
    // With no frames rectangles is null, but the copy range is empty too, so nothing is written.
    std::copy(frames.begin(), frames.end(), rectangles);
    return array;
}

void SetUVTilesForScript(ParticleRenderer& renderer, MonoObject* rectangles)
{
    int count;
    const Rectf* values = Elements<Rectf>(rectangles, count);
    renderer.SetUVFrames(values, count);
}
