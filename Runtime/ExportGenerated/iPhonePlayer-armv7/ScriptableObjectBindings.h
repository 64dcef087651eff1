#pragma once
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;

// Scriptable objects are script objects without a game object: an engine MonoBehaviour bound to an
// instance of a class derived from ScriptableObject.

// A new scriptable object of the class and its instance; null, logged, when the class is no
// scriptable object's.
MonoObject* CreateScriptableObject(MonoClass* klass);
// The same for the script of that class name, with the reason logged when there is none.
MonoObject* CreateScriptableObjectByName(const std::string& className);

extern "C"
{
    // A scriptable object made with new rather than CreateInstance: warned about, then bound to an
    // engine object of its own.
    void VarurIzorov_ScriptableObject__ctor(MonoObject* self);
}
