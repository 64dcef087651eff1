/*
 * Converts a skinned mesh renderer's bones and a skinned cloth's coefficients between native
 * vectors and managed arrays. Bones cross one at a time, as wrappers on the way out and as
 * instance IDs on the way in, whereas coefficients are plain records that cross as one block of
 * memory. Setting bones may change their number; setting coefficients may not.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/SkinnedMeshRendererBindings.h"
#include "Runtime/Filters/Deformation/SkinnedCloth.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

MonoObject* GetSkinnedBonesForScript(const SkinnedMeshRenderer& renderer)
{
    const std::vector<PPtr<Transform>>& bones = renderer.GetBones();
    MonoArray* array =
        mono_array_new(mono_domain_get(), GetClassForClassID(kTransformClassID), uintptr_t(bones.size()));
    // Gone bones aren't skipped, because the array's indices have to stay those of the stored
    // list; dropping one would move the later bones to other places when a script writes the array
    // back.
    for (size_t i = 0; i < bones.size(); ++i)
        mono_array_setref(array, i, NativeObjectToManaged(static_cast<Transform*>(bones[i])));
    return reinterpret_cast<MonoObject*>(array);
}

void SetSkinnedBonesForScript(SkinnedMeshRenderer& renderer, MonoObject* bones)
{
    std::vector<PPtr<Transform>> list;
    if (bones != nullptr)
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(bones);
        const int count = ManagedArrayLength(array);
        list.reserve(size_t(count));
        // Elements are stored by instance ID, so this loop doesn't need the native transforms
        // themselves.
        for (int i = 0; i < count; ++i)
            list.push_back(PPtr<Transform>(GetManagedInstanceID(mono_array_get(array, MonoObject*, i))));
    }
    renderer.SetBones(list);
}

MonoObject* GetClothCoefficientsForScript(const SkinnedCloth& cloth)
{
    const std::vector<ClothConstrainCoefficients>& records = cloth.GetCoefficients();
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "ClothSkinningCoefficient");
    // The managed struct has to match the native record in size and layout, as the copy steps by
    // the native size.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, uintptr_t(records.size()));
    if (!records.empty())
        std::memcpy(mono_array_addr_with_size(array, sizeof(ClothConstrainCoefficients), 0), records.data(),
                    records.size() * sizeof(ClothConstrainCoefficients));
    return reinterpret_cast<MonoObject*>(array);
}

void SetClothCoefficientsForScript(SkinnedCloth& cloth, MonoObject* coefficients)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(coefficients);
    // The null test stands first, since a length can be read only from a real array. For a cloth
    // of 100 records, 99 or 101 elements are refused just like null.
    if (array == nullptr || size_t(ManagedArrayLength(array)) != cloth.GetCoefficients().size())
    {
        ErrorStringAt("Number of coefficients must match number of vertices!", __FILE__, __LINE__,
                      cloth.GetInstanceID());
        return;
    }
    // SetCoefficients gets a bare pointer with no count, so it depends on the length test above. A
    // cloth without records is left alone, as the array then has no first element.
    if (!cloth.GetCoefficients().empty())
        cloth.SetCoefficients(reinterpret_cast<const ClothConstrainCoefficients*>(
            mono_array_addr_with_size(array, sizeof(ClothConstrainCoefficients), 0)));
}
