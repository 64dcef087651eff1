/*
 * Moves materials, subset indices and property blocks between scripts and a renderer. Getters
 * build a new managed array, so changing its elements does not touch the renderer until the array
 * is set back. Setters size the renderer's material list before they write to a slot.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RendererBindings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ShaderBindings.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
    MonoArray* NewMaterialArray(int count)
    {
        return mono_array_new(mono_domain_get(), GetClassForClassID(kMaterialClassID), uintptr_t(count));
    }
}

MonoObject* GetInstantiatedMaterialsForScript(Renderer& renderer)
{
    const int count = renderer.GetMaterialCount();
    MonoArray* array = NewMaterialArray(count);
    // Asking for a slot's material also assigns the instance to the renderer, so this read changes
    // it, unlike the shared getter.
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, NativeObjectToManaged(renderer.GetAndAssignInstantiatedMaterial(i)));
    return reinterpret_cast<MonoObject*>(array);
}

MonoObject* GetSharedMaterialsForScript(const Renderer& renderer)
{
    const int count = renderer.GetMaterialCount();
    MonoArray* array = NewMaterialArray(count);
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, NativeObjectToManaged(static_cast<Material*>(renderer.GetMaterial(i))));
    return reinterpret_cast<MonoObject*>(array);
}

void SetFirstMaterialForScript(Renderer& renderer, MonoObject* material)
{
    // Slot 0 has to exist before it is written; further slots are left alone.
    if (renderer.GetMaterialCount() == 0)
        renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(GetManagedInstanceID(material)), 0);
}

void SetMaterialsForScript(Renderer& renderer, MonoObject* materials)
{
    if (materials == nullptr)
    {
        RaiseNullReferenceExceptionFormat("material array is null");
        return;
    }
    MonoArray* array = reinterpret_cast<MonoArray*>(materials);
    const int count = ManagedArrayLength(array);
    // Sets the count in both directions: an array of two on a renderer with three materials leaves
    // two slots.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        renderer.SetMaterial(ManagedObjectToNative<Material>(mono_array_get(array, MonoObject*, i)), i);
}

void SetSubsetIndexForScript(Renderer& renderer, int index, int subMesh)
{
    // A negative index is logged against the renderer and changes nothing.
    if (index < 0)
    {
        ErrorStringAt("Renderer.SetSubsetIndex index out of bounds!", "Runtime/ExportGenerated/RendererBindings", 0,
                      renderer.GetInstanceID());
        return;
    }
    // Index 3 on a renderer with one material grows the list to four; a list already long enough
    // is never shrunk.
    if (renderer.GetMaterialCount() < index + 1)
        renderer.SetMaterialCount(index + 1);
    renderer.SetSubsetIndex(index, subMesh);
}

void SetPropertyBlockForScript(Renderer& renderer, MonoObject* properties)
{
    // When the script object yields no block, the renderer's current one is removed and not kept.
    if (const MaterialPropertyBlock* block = PropertyBlockForScript(properties))
        renderer.SetPropertyBlock(*block);
    else
        renderer.ClearPropertyBlock();
}
