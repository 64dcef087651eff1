#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/BaseClasses/Tags.h"
#include <string>

// Starts the object model in the order engine start-up does: the class list (and a test's own
// classes, in the test class IDs), the class tables, message numbering, the manager class IDs, the
// built-in tags and layers, the classes' initialisation and the dispatch table.
inline void StartObjectModel(void (*registerTestClasses)() = nullptr)
{
    RegisterAllClasses();
    if (registerTestClasses)
    {
        RegisterMaximumClassID(kClassIDCountWithTestClasses);
        registerTestClasses();
    }
    Object::InitializeAllClassTables();
    GetMessageHandler().Initialize();
    InitializeManagerContextClasses();
    TagManager::RebuildNameMaps();
    Object::InitializeAllClasses();
    GetMessageHandler().BuildDispatchTable();
}

// For programs without a test environment (benchmarks): starts the object model on first call.
inline void StartObjectModelOnce(void (*registerTestClasses)() = nullptr)
{
    static bool started = false;
    if (!started)
        StartObjectModel(registerTestClasses);
    started = true;
}

template<class T>
T* ProduceTyped()
{
    return static_cast<T*>(Object::Produce(T::kClassID));
}

// A new, inactive game object, as code creates one.
inline GameObject* NewGameObject(const std::string& name)
{
    GameObject* gameObject = ProduceTyped<GameObject>();
    gameObject->Reset();
    gameObject->SetName(name);
    return gameObject;
}

template<class T>
T* AddNewComponent(GameObject& gameObject)
{
    T* component = ProduceTyped<T>();
    component->Reset();
    gameObject.AddComponentInternal(component);
    return component;
}

// Warns the game object and its components, then deletes them all.
inline void DestroyGameObject(GameObject* gameObject)
{
    gameObject->WillDestroyGameObject();
    while (gameObject->GetComponentCount() > 0)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(0);
        gameObject->RemoveComponentAtIndex(0);
        Object::DestroyAndUnregister(component);
    }
    Object::DestroyAndUnregister(gameObject);
}
