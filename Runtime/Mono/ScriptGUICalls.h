#pragma once
#include "Runtime/Misc/GUIEventManager.h"

typedef struct _MonoObject MonoObject;

// The GUI dispatch's calls into the managed GUI, through the well-known methods of GUIUtility and
// GUI; a method the loaded engine assembly lacks is skipped. Main thread only.
GUIScriptCalls& GetScriptGUICalls();
// The managed wrapper of the in-game windows' list, or null before the script assemblies load.
MonoObject* GetInGameWindowsIDList();

// The two ends of a GUI pass around a script's OnGUI. Begin wraps a copy of the event for the
// script and begins the pass with the arguments; it gives the managed event, or null when the
// managed GUI is not loaded and no pass began. End ends the pass, or hands the exception OnGUI
// ended with to the managed GUI, logging it when the GUI does not take it; then the event is
// updated from the managed one.
namespace ScriptGUIPass
{
    MonoObject* Begin(const InputEvent& event, int skinMode, int instanceID, bool useLayout, MonoObject* idList);
    void End(InputEvent& event, MonoObject* managedEvent, bool layoutPass, bool drawWindows, MonoObject* idList,
             MonoObject* exception, int instanceID);
}
