#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;

// The natives behind the managed Object's internal calls that are more than one engine call. Main
// thread only, like the objects they reach.

// Null semantics: a side is dead when it is null or stands for no engine object; two dead sides
// are equal, a dead and a live one are not, two live ones are equal when their instance IDs are.
bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs);
// Schedules the destruction after the delay; a delay of 0 or less also disables the behaviours at
// once: the behaviour itself, or those of a game object and of its direct children. Outside play
// only the refusal is logged.
void ScriptingDestroy(int instanceID, float delay);

enum FindObjectsMode
{
    kFindObjectsIncludingAssets = 0,
    kFindSceneObjects = 1,
    kFindAllObjects = 2,
};
// A managed array of the type holding every object of it, in instance-ID order; scene objects
// leave out what comes from a file, inactive game objects and inactive components; only all objects
// include those not to be saved. A type that is no engine object type logs and gives null.
MonoObject* FindAllObjectsOfType(MonoClass* type, FindObjectsMode mode);
// "name (class)", the class a script component's script class; "null" for a dead object.
std::string ObjectToString(MonoObject* managed);
// The clone of a live object; a dead one raises NullReferenceException.
Object* CloneForScript(Object* source);

extern "C"
{
    MonoObject* VarurIzorov_Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position,
                                                                            const Quaternionf* rotation);
}
