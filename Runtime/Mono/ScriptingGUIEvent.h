#pragma once
#include <cstdint>

typedef struct _MonoObject MonoObject;
struct InputEvent;

// The record of a managed Event: its own fields, which it declares in InputEvent's order, so the
// engine copies an event into a script's and back by assignment.
InputEvent& ManagedEventRecord(MonoObject* event);
// A new managed Event holding a copy of the record; null before the engine assembly is loaded.
MonoObject* NewManagedEvent(const InputEvent& event);
