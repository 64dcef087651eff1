#include "Runtime/ExportGenerated/iPhonePlayer-armv7/SkinnedMeshRendererBindings.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

MonoObject* GetSkinnedBonesForScript(const SkinnedMeshRenderer& renderer)
{
    const std::vector<PPtr<Transform>>& bones = renderer.GetBones();
    MonoArray* array =
        mono_array_new(mono_domain_get(), GetClassForClassID(kTransformClassID), uintptr_t(bones.size()));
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
        for (int i = 0; i < count; ++i)
            list.push_back(PPtr<Transform>(GetManagedInstanceID(mono_array_get(array, MonoObject*, i))));
    }
    renderer.SetBones(list);
}
