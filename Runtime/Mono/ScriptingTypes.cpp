/*
 * Looks up runtime classes and fields through Mono's reflection and metadata calls.
 */
#include "Runtime/Mono/ScriptingTypes.h"
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

MonoClass* MonoTypeToClass(MonoReflectionType* type)
{
    return type != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr;
}

bool GetInstanceFields(MonoClass* klass, MonoClassField** fields, int count)
{
    int found = 0;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC)
            continue;
        // Checked before the write, so fields never receives more than count entries. With count
        // 3, a fourth instance field ends the walk with false and three entries already filled.
        if (found == count)
            return false;
        fields[found++] = field;
    }
    return found == count;
}
