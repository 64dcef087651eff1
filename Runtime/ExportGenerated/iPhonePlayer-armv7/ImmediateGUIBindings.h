#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingGUIEvent.h"
#include <mono/metadata/object.h>
#include <string>

class GUIEventManager;
class GUIStyle;
struct InputEvent;

// The natives of the managed immediate-mode GUI beyond plain forwards: the ID lists the managed
// IDList holds by address, and the event record that the managed Event lays out as InputEvent does.

// A null list (its script is gone) raises a NullReferenceException naming the call.
void ResetIDListForScript(intptr_t list);
int CalculateNextFromHintListForScript(intptr_t list, int hint);
void SkipToControlIDForScript(intptr_t list, int controlID);
// The managed wrapper of the in-game windows' list, or null before the script assemblies load.
MonoObject* InGameWindowsIDListForScript();

// The player's GUI dispatch; a program without one (the test host) gets a dispatch of its own, with
// no behaviours, so the managed GUI's bookkeeping still holds.
GUIEventManager& GUIDispatchForScript();

void CopyEventForScript(MonoObject* source, MonoObject* target);
// Frees old (when set) and returns a new UTF-8 copy of text, or 0 for a null text.
intptr_t ReplaceEventCommandName(intptr_t old, MonoObject* text);
// The empty text for a null pointer or text that is not UTF-8.
MonoString* EventCommandNameText(intptr_t name);

// A style's native record, held by its managed style's first field: made by Init (once), freed by
// Cleanup.
void InitGUIStyleForScript(MonoObject* style);
void CleanupGUIStyleForScript(MonoObject* style);
// The input manager's text-field-input flag; a program without the manager reads false.
bool GetTextFieldInputForScript();
void SetTextFieldInputForScript(bool input);
// A managed text as UTF-8; null is the empty text.
std::string GUITextForScript(MonoObject* text);

// The records of GUI draws, which hold managed references: their fields are found by name.
struct ScriptDrawTextureArguments;
struct ScriptGUIDrawArguments;
// A texture's source rectangle over a GUI rectangle, nine-sliced, tinted and through the record's
// material (null the built-in one).
void DrawTextureForScript(const ScriptDrawTextureArguments& arguments);
// The record's style (a null style pointer raises) with its content and the four states.
void DrawGUIStyleForScript(const ScriptGUIDrawArguments& arguments, MonoObject* text, bool isHover, bool isActive,
                           bool on, bool hasKeyboardFocus);
// The managed skin of a built-in skin index; null for an index never filled or a missing resource.
MonoObject* LoadBuiltinSkinForScript(int index);
