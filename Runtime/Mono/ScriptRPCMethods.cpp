/*
 * Finds script methods that carry the RPC attribute and passes their names to one installed hook.
 */
#include "Runtime/Mono/ScriptRPCMethods.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include <mono/metadata/reflection.h>

namespace
{
    RPCMethodHook s_Hook = nullptr;
}

void SetRPCMethodHook(RPCMethodHook hook) { s_Hook = hook; }

bool HasRPCAttribute(MonoMethod* method)
{
    // Without the attribute class no method can carry it, so the answer is false and no attributes
    // are read.
    MonoClass* attribute = GetCommonClass(kCommonRPC);
    MonoCustomAttrInfo* attributes = attribute ? mono_custom_attrs_from_method(method) : nullptr;
    if (!attributes)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attribute);
    // The attribute info belongs to this function, so the answer is taken before it is freed.
    mono_custom_attrs_free(attributes);
    return has;
}

void ReportRPCMethods(const ScriptMethodMap& methods)
{
    if (!s_Hook)
        return;
    for (const auto& [name, method] : methods)
        if (HasRPCAttribute(method))
            s_Hook(name);
}
