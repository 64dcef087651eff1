#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include <string>

// Starts the object model in the order engine start-up does: the class list (and a program's own
// classes, in the test class IDs), the class tables, message numbering, the manager class IDs, the built-in tags and
// layers, the classes' initialisation and the dispatch table.
void StartObjectModel(void (*registerTestClasses)() = nullptr);

// For programs without the shared test main (benchmarks): starts the object model on first call.
void StartObjectModelOnce(void (*registerTestClasses)() = nullptr);

template<class T>
T* ProduceTyped()
{
    return static_cast<T*>(Object::Produce(T::kClassID));
}

// A new, inactive game object, as code creates one.
GameObject* NewGameObject(const std::string& name);

template<class T>
T* AddNewComponent(GameObject& gameObject)
{
    T* component = ProduceTyped<T>();
    component->Reset();
    gameObject.AddComponentInternal(component);
    return component;
}

// Warns the game object and its components, then deletes them all.
void DestroyGameObject(GameObject* gameObject);
