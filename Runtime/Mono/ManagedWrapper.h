#pragma once
#include "Runtime/BaseClasses/BaseObject.h"

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;

// Managed wrappers of engine objects. A wrapper's first two fields are the engine object's
// instance ID and a cached pointer to it; their offsets are asked of the runtime when the engine
// assembly loads, never assumed. The engine holds its wrapper through a pinned handle only, since
// the collector moves objects.

// Finds the wrapper layout and the managed class of every engine class (a class without one maps
// to its nearest base that has one). False, logged, when the engine assembly's Object lacks the
// fields; wrappers then cannot be made.
bool RebuildScriptingObjectLayout();
void ClearScriptingObjectLayout();

MonoClass* GetClassForClassID(int classID);

// Where a wrapper keeps the two fields; both -1 while no engine assembly's layout is known.
struct ScriptingObjectLayout
{
    int instanceIDOffset = -1;
    int cachedPtrOffset = -1;
};
extern ScriptingObjectLayout g_ScriptingObjectLayout;

// The engine object of a wrapper whose cached pointer is not set: its instance ID resolved
// (loading the object when needed). Null for null, for an ID that resolves to nothing and for an
// object not derived from the class.
Object* ManagedObjectToNativeObjectByInstanceID(MonoObject* managed, int classID);

// The engine object a wrapper that is not null caches, read in place; null when none is cached.
// Inlined always: every internal call on an instance starts here, and in the large files of
// generated calls the compiler otherwise calls it.
[[gnu::always_inline]] inline Object* CachedNativeObject(MonoObject* managed)
{
    const int offset = g_ScriptingObjectLayout.cachedPtrOffset;
    return offset >= 0 ? *reinterpret_cast<Object* const*>(reinterpret_cast<const char*>(managed) + offset) : nullptr;
}

// The engine object behind a wrapper: the cached pointer when set, else as
// ManagedObjectToNativeObjectByInstanceID.
[[gnu::always_inline]] inline Object* ManagedObjectToNativeObject(MonoObject* managed, int classID)
{
    if (managed != nullptr)
        if (Object* cached = CachedNativeObject(managed))
            return cached;
    return ManagedObjectToNativeObjectByInstanceID(managed, classID);
}
template<class T>
[[gnu::always_inline]] inline T* ManagedObjectToNative(MonoObject* managed)
{
    return static_cast<T*>(ManagedObjectToNativeObject(managed, T::kClassID));
}
// The same for the instance of an instance internal call, which is never null: the runtime's
// wrapper of the call raises NullReferenceException for a null instance before the native runs.
template<class T>
[[gnu::always_inline]] inline T* ManagedSelfToNative(MonoObject* self)
{
    if (Object* cached = CachedNativeObject(self))
        return static_cast<T*>(cached);
    return static_cast<T*>(ManagedObjectToNativeObjectByInstanceID(self, T::kClassID));
}

int GetManagedInstanceID(MonoObject* managed);

// The object's wrapper, made and bound on first use; null for null, for a script component
// without an instance (its wrapper is its script instance) and for a class without a managed one.
MonoObject* NativeObjectToManaged(Object* object);
// Binds a new managed object to the engine object under the registry lock; an object that already
// has a wrapper keeps it and that one is returned.
MonoObject* BindManagedWrapper(MonoObject* managed, Object& object);
// Clears the wrapper's fields and frees the engine object's handle.
void UnbindManagedWrapper(Object& object);
MonoObject* GetCachedManagedWrapper(const Object& object);
// For the unused-asset collection: the engine's handle turns weak, so that the runtime's collector
// frees a wrapper no managed reference holds; then pinned again, true when the wrapper survived (else
// the object has no wrapper any more).
void MakeManagedWrapperWeak(Object& object);
bool MakeManagedWrapperStrong(Object& object);
// The native record a managed record wrapper stands for: its first field, found by asking the
// runtime for the field's offset.
void* GetManagedRecordPointer(MonoObject* managed);
void SetManagedRecordPointer(MonoObject* managed, void* record);
// Unbinds a managed object from whatever engine object it stood for.
void ClearManagedWrapperFields(MonoObject* managed);

// The engine class of a managed class: the first of it and its bases in the engine's namespace
// whose name is an engine class (a ScriptableObject counts as MonoBehaviour); -1 when none.
int ClassIDForManagedClass(MonoClass* klass);
