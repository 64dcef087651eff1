#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include <string>

typedef struct _MonoObject MonoObject;

// Calls the script methods of that name on the game object's script components, in component
// order, with at most one argument; nothing on an inactive game object. True when any script had
// the method.
bool SendMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument);
// The next two walk the game objects as they are when the walk begins, skipping any a receiver
// destroys meanwhile. The same on the game object, then each parent up to the root.
bool SendMessageUpwards(GameObject& gameObject, const std::string& methodName, MonoObject* argument);
// The same on the game object, then on its descendants, depth first in child order.
bool BroadcastMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument);
