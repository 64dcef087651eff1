/*
 * Holds one unowned runtime pointer, null until set; replacing it deletes nothing.
 */
#include "Classes/ScriptingRuntime.h"

namespace
{
    ScriptingRuntime* s_Runtime = nullptr;
}

void SetScriptingRuntime(ScriptingRuntime* runtime) { s_Runtime = runtime; }

ScriptingRuntime* GetScriptingRuntime() { return s_Runtime; }
