/*
 * Does the work behind script calls that compare, destroy, find, print and clone engine objects.
 * Managed wrappers are resolved to engine objects on the way in, and results are turned back into
 * wrappers or managed arrays on the way out. Comparing and printing treat a dead wrapper as an
 * ordinary value, while cloning raises an exception for it. Destruction keeps to instance IDs
 * across steps that can run script code and looks objects up again afterwards, since a pointer
 * held over such a step may no longer be valid.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    const char* const kObjectBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings";

    bool IsDead(MonoObject* managed) { return ManagedObjectToNativeObject(managed, kObjectClassID) == nullptr; }

    // Appends without clearing, so one list can collect a game object and its children in turn.
    // Components that are no behaviours fail the cast and are passed over.
    void GatherBehaviours(GameObject& gameObject, std::vector<int>& behaviours)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Behaviour* behaviour = dynamic_object_cast<Behaviour>(gameObject.GetComponentPtrAtIndex(i)))
                behaviours.push_back(behaviour->GetInstanceID());
    }

    // Disabled before the destruction comes due, so nothing of them runs in the meantime. Their
    // OnDisable may destroy anything: they are gathered by instance ID first.
    void DisableBeforeDestruction(Object& object)
    {
        // A game object with two behaviours and a child with one gives three IDs here; a
        // grandchild's behaviours are not gathered. An object that is neither a behaviour nor a
        // game object leaves the list empty, and nothing is disabled.
        std::vector<int> behaviours;
        if (dynamic_object_cast<Behaviour>(&object) != nullptr)
            behaviours.push_back(object.GetInstanceID());
        else if (GameObject* gameObject = dynamic_object_cast<GameObject>(&object))
        {
            GatherBehaviours(*gameObject, behaviours);
            Transform* transform = gameObject->QueryComponent<Transform>();
            for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
                if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                    GatherBehaviours(*child, behaviours);
        }
        // Each ID is looked up only when its turn comes: a behaviour destroyed by an earlier one's
        // OnDisable is no longer found and is skipped.
        for (int instanceID : behaviours)
            if (Behaviour* behaviour = dynamic_object_cast<Behaviour>(FindLoadedObjectByInstanceID(instanceID)))
                behaviour->SetEnabled(false);
    }

    bool IsScriptableObject(Object& object)
    {
        // Scriptable objects share the MonoBehaviour engine class, so only the script type tells
        // them apart.
        MonoBehaviour* behaviour = dynamic_object_cast<MonoBehaviour>(&object);
        return behaviour != nullptr && behaviour->GetScriptType() == kScriptTypeScriptableObject;
    }

    bool IsInScene(Object& object)
    {
        // Tested before the active state, so that an active game object stored in a file still
        // does not count.
        if (object.IsPersistent())
            return false;
        if (GameObject* gameObject = dynamic_object_cast<GameObject>(&object))
            return gameObject->IsActive();
        // A scriptable object passes the component cast too, and is let through even when it does
        // not report itself active.
        if (Component* component = dynamic_object_cast<Component>(&object))
            return component->IsActive() || IsScriptableObject(object);
        // What is neither a game object nor a component has no active state to test, so not being
        // persistent is enough.
        return true;
    }

    // Wrappers of script objects and cube maps may be of a class that is no subclass of the type
    // asked for, though their engine class is.
    bool WrapperMatches(Object& object, MonoObject* wrapper, MonoClass* type)
    {
        // For other classes the search by engine class has already settled the match.
        if (!Object::IsDerivedFrom(object, kMonoBehaviourClassID) && !Object::IsDerivedFrom(object, kCubemapClassID))
            return true;
        // The last argument makes Mono count implemented interfaces as well as base classes.
        return mono_class_is_subclass_of(mono_object_get_class(wrapper), type, true);
    }
}

bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    // Both sides are resolved before any instance ID is read. Null against a destroyed object
    // gives true and true, so equal; null against a live object gives true and false, so unequal.
    const bool lhsDead = IsDead(lhs);
    const bool rhsDead = IsDead(rhs);
    if (lhsDead || rhsDead)
        return lhsDead && rhsDead;
    return GetManagedInstanceID(lhs) == GetManagedInstanceID(rhs);
}

void ScriptingDestroy(int instanceID, float delay)
{
    if (!IsWorldPlaying())
    {
        ErrorStringAt("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if "
                      "you really want to destroy something in edit mode. Since this will destroy objects permanently.",
                      kObjectBindingsFile, __LINE__);
        return;
    }
    // An ID of 0 means no object and skips the lookup, which could otherwise load one.
    Object* object = instanceID != 0 ? Object::IDToObjectOrLoad(instanceID) : nullptr;
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
    {
        DisableBeforeDestruction(*object);
        // Disabling runs OnDisable, which may have destroyed this very object, so the old pointer
        // is dropped. The lookup covers loaded objects only and will not bring a destroyed one
        // back from disk.
        object = FindLoadedObjectByInstanceID(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

MonoObject* FindAllObjectsOfType(MonoClass* type, FindObjectsMode mode)
{
    if (type == nullptr)
    {
        ErrorStringAt("FindAllObjectsOfType: Invalid Type", kObjectBindingsFile, __LINE__);
        return nullptr;
    }
    // A negative ID marks a managed type with no engine class behind it.
    const int classID = ClassIDForManagedClass(type);
    if (classID < 0)
    {
        ErrorStringAt(std::string(
                          "FindAllObjectsOfType: The type has to be derived from VarurIzorov.Object. Type is ") +
                          mono_class_get_name(type) + ".",
                      kObjectBindingsFile, __LINE__);
        return nullptr;
    }
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjects(classID, &instanceIDs, true);
    std::vector<MonoObject*> found;
    for (int instanceID : instanceIDs)
    {
        Object* object = Object::IDToObjectOrLoad(instanceID);
        // Objects marked as not to be saved survive only in the mode for all objects; the other
        // two modes drop them here.
        if (object == nullptr || (mode != kFindAllObjects && (object->GetHideFlags() & kHideFlagsDontSave) != 0))
            continue;
        if (mode == kFindSceneObjects && !IsInScene(*object))
            continue;
        MonoObject* wrapper = NativeObjectToManaged(object);
        if (wrapper != nullptr && WrapperMatches(*object, wrapper, type))
            found.push_back(wrapper);
    }
    // Allocated once the filtering is done, so the length is exact. When nothing matches, the
    // caller gets an empty array, and null is left for an invalid type.
    MonoArray* array = mono_array_new(mono_domain_get(), type, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        mono_array_setref(array, i, found[i]);
    return reinterpret_cast<MonoObject*>(array);
}

std::string ObjectToString(MonoObject* managed)
{
    Object* object = ManagedObjectToNativeObject(managed, kObjectClassID);
    if (object == nullptr)
        return "null";
    // A game object named Lamp prints as "Lamp (VarurIzorov.GameObject)", while a script component
    // shows its script class without that prefix.
    MonoBehaviour* behaviour = dynamic_object_cast<MonoBehaviour>(object);
    const std::string className =
        behaviour != nullptr ? behaviour->GetScriptClassName() : "VarurIzorov." + Object::ClassName(*object);
    return object->GetName() + " (" + className + ")";
}

Object* CloneForScript(Object* source)
{
    if (source == nullptr)
    {
        // Raising returns to this function with the exception pending, so the null return is what
        // keeps the clone from running on no source.
        RaiseNullReferenceException();
        return nullptr;
    }
    return CloneObject(*source);
}

MonoObject* VarurIzorov_Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position,
                                                                        const Quaternionf* rotation)
{
    Object* source = ManagedObjectToNative<Object>(data);
    if (source == nullptr)
    {
        RaiseNullReferenceException();
        return nullptr;
    }
    return NativeObjectToManaged(CloneObjectAtPosition(*source, *position, *rotation));
}
