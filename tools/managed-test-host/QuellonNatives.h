#pragma once
#include <mono/metadata/object.h>
#include <string>

// Stand-ins of the publisher services' natives that scripts reach through QuellonBinding's
// "__Internal" declarations, exported from the host under their own names: each records its call
// with the arguments as they arrived, and the getters answer what a test set. The host's internal
// calls (ProbeCalls.txt) let the tests set those answers and read the calls through these.

// The calls recorded since the last take, as a managed string array.
MonoObject* TakeQuellonCalls();
// A null value (a managed string or null) makes the getter answer null.
void SetQuellonText(const std::string& name, MonoObject* value);
void SetQuellonBool(const std::string& name, bool value);
void ResetQuellonProbe();
