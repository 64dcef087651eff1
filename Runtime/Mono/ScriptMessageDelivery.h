#pragma once
#include "Runtime/Misc/MessageQueue.h"

typedef struct _MonoObject MonoObject;

// The managed value of a message argument: a boxed Int32 or Single, a string, an object array of
// the converted elements, or null for no value and for arrays nested deeper than 10 levels.
MonoObject* MessageArgumentToManaged(const MessageArgument& argument);

// The message queue's handler: sends the method with the converted argument to the game object's
// scripts.
bool DeliverScriptMessage(GameObject& gameObject, const std::string& methodName, const MessageArgument& argument);
