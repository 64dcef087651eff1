#pragma once
#include "Runtime/Utilities/ApplicationFolders.h"
#include <string>

typedef struct _MonoObject MonoObject;

// The natives of the managed Application class that are more than one player call. Main thread,
// except where marked.

// Queues the load of the level named (when the name is not null) or of the index; it is performed
// by the background loader and built at a later frame's start, never inside the caller's pass. A
// level the build does not list logs and gives null. The managed AsyncOperation of the load, when
// the engine assembly has that class.
MonoObject* LoadLevelForScript(MonoObject* name, int index, bool additive, bool mustCompleteNextFrame);
bool CanStreamedLevelBeLoaded(int index);
bool CanStreamedLevelBeLoadedByName(const std::string& name);
// Every level of the build is on disk, so only the index can be wrong.
float GetStreamProgressForLevel(int index);

std::string GetAbsoluteURL();
std::string GetSrcValue();
int GetBuildVersionNumber();
// There is no hosting page: the call is only logged.
void ExternalCall(const std::string& script);
// A deliberate failure for crash reporting: 0 prints why and ends the process abnormally, 1 logs a
// fatal error entry, 2 aborts; any other mode does nothing.
void CommitSuicide(int mode);

// Forwards every log entry to the managed log callback on the main thread: entries of other
// threads are queued and delivered with the main thread's next entry or at the next frame's start,
// whichever comes first. Both registrations behave so, since scripts are not written for other
// threads.
void SetLogCallbackDefined(bool defined, bool threaded);
