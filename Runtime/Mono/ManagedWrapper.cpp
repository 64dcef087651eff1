/*
 * Ties engine objects to managed ones in both directions: by a collector handle kept on the engine
 * object, and by two fields of the wrapper at offsets asked of the runtime.
 * RebuildScriptingObjectLayout must succeed first; until then the offsets are -1 and the class
 * tables empty, so no new wrapper is bound. NativeObjectToManaged allocates from the vtable table
 * and BindManagedWrapper makes the link, which UnbindManagedWrapper undoes. The record functions
 * at the end use a managed object's first instance field and do not depend on that layout.
 */
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <vector>

ScriptingObjectLayout g_ScriptingObjectLayout;

namespace
{
    // Both tables are indexed by class ID; null marks a class for which neither it nor a base has
    // a managed class.
    std::vector<MonoClass*> s_ClassTable;
    std::vector<MonoVTable*> s_VTables;

    // The reference points into the managed object, so callers test HasLayout first: an offset of
    // -1 would address the byte before it.
    int32_t& InstanceIDField(MonoObject* managed)
    {
        return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(managed) + g_ScriptingObjectLayout.instanceIDOffset);
    }

    Object*& CachedPtrField(MonoObject* managed)
    {
        return *reinterpret_cast<Object**>(reinterpret_cast<char*>(managed) + g_ScriptingObjectLayout.cachedPtrOffset);
    }

    bool HasLayout() { return g_ScriptingObjectLayout.instanceIDOffset >= 0; }

    // A field of another type counts as missing, because the accessors read and write exactly an
    // int32 or a pointer.
    int FieldOffset(MonoClass* klass, const char* name, int expectedType)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, name);
        if (field == nullptr || mono_type_get_type(mono_field_get_type(field)) != expectedType)
            return -1;
        return int(mono_field_get_offset(field));
    }

    void ReleaseWrapperOnDestroy(Object& object) { UnbindManagedWrapper(object); }
}

bool RebuildScriptingObjectLayout()
{
    // Cleared first, so that a failure below leaves no offsets or classes of an earlier assembly
    // behind.
    ClearScriptingObjectLayout();
    MonoImage* engine = GetEngineAssemblyImage();
    MonoClass* objectClass = engine != nullptr ? mono_class_from_name(engine, "VarurIzorov", "Object") : nullptr;
    if (objectClass == nullptr)
        return false;
    // Filled in a local and published only when both offsets are known, which lets HasLayout test
    // one of them for both.
    ScriptingObjectLayout layout;
    layout.instanceIDOffset = FieldOffset(objectClass, "m_InstanceID", MONO_TYPE_I4);
    layout.cachedPtrOffset = FieldOffset(objectClass, "m_CachedPtr", MONO_TYPE_I);
    if (layout.instanceIDOffset < 0 || layout.cachedPtrOffset < 0)
    {
        ErrorStringAt("VarurIzorov.Object lacks its m_InstanceID (int) and m_CachedPtr (IntPtr) fields: engine "
                      "objects get no managed wrappers.",
                      "Runtime/Mono/ManagedWrapper", __LINE__);
        return false;
    }
    g_ScriptingObjectLayout = layout;

    const int count = Object::GetMaxClassID();
    s_ClassTable.assign(size_t(count), nullptr);
    s_VTables.assign(size_t(count), nullptr);
    for (int classID = 0; classID < count; ++classID)
    {
        // ID 0 ends the walk: its base is not asked for, and the -1 stops the loop.
        for (int walk = classID; walk >= 0 && s_ClassTable[size_t(classID)] == nullptr;
             walk = walk == 0 ? -1 : Object::GetBaseClassID(walk))
        {
            const std::string name = Object::ClassIDToString(walk);
            if (name.empty())
                continue;
            MonoClass* klass = mono_class_from_name(engine, "VarurIzorov", name.c_str());
            if (klass != nullptr && mono_class_is_subclass_of(klass, objectClass, false))
                s_ClassTable[size_t(classID)] = klass;
        }
        // Made once here, so that NativeObjectToManaged allocates without a class lookup.
        if (MonoClass* klass = s_ClassTable[size_t(classID)])
            s_VTables[size_t(classID)] = mono_class_vtable(mono_domain_get(), klass);
    }
    Object::SetScriptingObjectRelease(&ReleaseWrapperOnDestroy);
    return true;
}

void ClearScriptingObjectLayout()
{
    g_ScriptingObjectLayout = ScriptingObjectLayout();
    s_ClassTable.clear();
    s_VTables.clear();
}

MonoClass* GetClassForClassID(int classID)
{
    return classID >= 0 && size_t(classID) < s_ClassTable.size() ? s_ClassTable[size_t(classID)] : nullptr;
}

int GetManagedInstanceID(MonoObject* managed)
{
    return managed != nullptr && HasLayout() ? InstanceIDField(managed) : 0;
}

Object* ManagedObjectToNativeObjectByInstanceID(MonoObject* managed, int classID)
{
    if (managed == nullptr || !HasLayout())
        return nullptr;
    const int instanceID = InstanceIDField(managed);
    Object* object = instanceID != 0 ? Object::IDToObjectOrLoad(instanceID) : nullptr;
    return object != nullptr && Object::IsDerivedFrom(*object, classID) ? object : nullptr;
}

MonoObject* GetCachedManagedWrapper(const Object& object)
{
    const uint32_t handle = object.GetCachedScriptingObject();
    // A weak handle stays nonzero after the collector took its wrapper, but its target is then
    // null.
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

MonoObject* NativeObjectToManaged(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (MonoObject* wrapper = GetCachedManagedWrapper(*object))
        return wrapper;
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    const int classID = object->GetClassID();
    if (size_t(classID) >= s_VTables.size() || s_VTables[size_t(classID)] == nullptr)
        return nullptr;
    // Another thread may bind a wrapper of its own before this one is bound; that one is then
    // returned and this object is left to the collector.
    MonoObject* managed = mono_object_new_specific(s_VTables[size_t(classID)]);
    return managed != nullptr ? BindManagedWrapper(managed, *object) : nullptr;
}

MonoObject* BindManagedWrapper(MonoObject* managed, Object& object)
{
    Object::LockObjectCreation();
    // Looked up again under the lock, so that of two threads which both made a wrapper only the
    // first binds it.
    MonoObject* bound = GetCachedManagedWrapper(object);
    if (bound == nullptr && HasLayout())
    {
        InstanceIDField(managed) = object.GetInstanceID();
        CachedPtrField(managed) = &object;
        object.SetCachedScriptingObject(mono_gchandle_new(managed, true));
        bound = managed;
    }
    Object::UnlockObjectCreation();
    return bound;
}

void UnbindManagedWrapper(Object& object)
{
    const uint32_t handle = object.GetCachedScriptingObject();
    if (handle == 0)
        return;
    // The managed object can outlive the engine object, so its pointer is cleared while the handle
    // still leads to it. The instance ID stays as it was.
    if (MonoObject* wrapper = mono_gchandle_get_target(handle); wrapper != nullptr && HasLayout())
        CachedPtrField(wrapper) = nullptr;
    mono_gchandle_free(handle);
    object.SetCachedScriptingObject(0);
}

void MakeManagedWrapperWeak(Object& object)
{
    const uint32_t handle = object.GetCachedScriptingObject();
    if (handle == 0)
        return;
    // The target is fetched before its handle is freed, as a freed handle no longer leads to it.
    MonoObject* wrapper = mono_gchandle_get_target(handle);
    mono_gchandle_free(handle);
    object.SetCachedScriptingObject(wrapper != nullptr ? mono_gchandle_new_weakref(wrapper, false) : 0);
}

bool MakeManagedWrapperStrong(Object& object)
{
    const uint32_t handle = object.GetCachedScriptingObject();
    if (handle == 0)
        return false;
    MonoObject* wrapper = mono_gchandle_get_target(handle);
    mono_gchandle_free(handle);
    object.SetCachedScriptingObject(wrapper != nullptr ? mono_gchandle_new(wrapper, true) : 0);
    // False means the collector took the wrapper while the handle was weak; the stored handle is
    // then 0.
    return wrapper != nullptr;
}

void ClearManagedWrapperFields(MonoObject* managed)
{
    if (managed == nullptr || !HasLayout())
        return;
    InstanceIDField(managed) = 0;
    CachedPtrField(managed) = nullptr;
}

int ClassIDForManagedClass(MonoClass* klass)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        // A game's class outside the engine's namespace is passed over, so one derived from
        // MonoBehaviour gets the ID of MonoBehaviour.
        if (std::strcmp(mono_class_get_namespace(klass), "VarurIzorov") != 0)
            continue;
        const char* name = mono_class_get_name(klass);
        const int classID =
            Object::StringToClassID(std::strcmp(name, "ScriptableObject") == 0 ? "MonoBehaviour" : name);
        if (classID >= 0)
            return classID;
    }
    return -1;
}

namespace
{
    // The first field is declared by the class nearest the root that declares any: the walk up keeps
    // the last class's first instance field it meets.
    void** ManagedRecordField(MonoObject* managed)
    {
        MonoClassField* first = nullptr;
        for (MonoClass* klass = mono_object_get_class(managed); klass != nullptr; klass = mono_class_get_parent(klass))
        {
            // Static fields are passed over, since they have no place inside the object.
            void* iterator = nullptr;
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
                if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
                {
                    first = field;
                    break;
                }
        }
        return first != nullptr
                   ? reinterpret_cast<void**>(reinterpret_cast<char*>(managed) + mono_field_get_offset(first))
                   : nullptr;
    }
} // namespace

void* GetManagedRecordPointer(MonoObject* managed)
{
    void** field = ManagedRecordField(managed);
    return field != nullptr ? *field : nullptr;
}

void SetManagedRecordPointer(MonoObject* managed, void* record)
{
    // An object without any instance field has nowhere to keep the record, and reading it back
    // gives null.
    if (void** field = ManagedRecordField(managed))
        *field = record;
}
