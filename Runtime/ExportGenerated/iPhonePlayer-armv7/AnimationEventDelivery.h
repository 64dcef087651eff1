#pragma once
#include "Runtime/Animation/AnimationClip.h"

typedef struct _MonoObject MonoObject;
namespace Ziruz
{
    class Component;
}
using Ziruz::Component;

// Calls the event's method on a script component's instance, when the script's class has one,
// with the event's value that the method's one parameter takes; any other signature is logged. A
// method taking an AnimationEvent gets a read-only one over the event, detached after the call.
void DeliverAnimationEvent(Component& scriptComponent, const AnimationEvent& event);

// The natives of the managed AnimationEvent, whose fields are the record's address and whether the
// object owns the record. The constructor makes an owned record; Destroy frees it.
void CreateScriptAnimationEvent(MonoObject* managed);
void DestroyScriptAnimationEvent(MonoObject* managed);
// The record, or null with "Animation Event is out of scope" raised for a detached event.
AnimationEvent* ReadableScriptAnimationEvent(MonoObject* managed);
// The same, and null with the engine's exception raised for an event a delivery made.
AnimationEvent* WritableScriptAnimationEvent(MonoObject* managed);
Object* GetScriptAnimationEventObject(MonoObject* managed);
void SetScriptAnimationEventObject(MonoObject* managed, Object* object);

template<class T>
T ReadScriptAnimationEvent(MonoObject* managed, T AnimationEvent::*field)
{
    const AnimationEvent* event = ReadableScriptAnimationEvent(managed);
    return event != nullptr ? event->*field : T();
}

template<class T>
void WriteScriptAnimationEvent(MonoObject* managed, T AnimationEvent::*field, const T& value)
{
    if (AnimationEvent* event = WritableScriptAnimationEvent(managed))
        event->*field = value;
}
