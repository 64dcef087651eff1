#include "Runtime/Mono/ScriptingTypes.h"
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

MonoClass* MonoTypeToClass(MonoReflectionType* type)
{
    return type != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr;
}
