#pragma once
#include <string>
#include <vector>

// The scripting runtime as start-up sees it. The runtime's bridge installs one; without one the
// player starts without scripts. Main thread.
class ScriptingRuntime
{
public:
    virtual ~ScriptingRuntime() {}
    // Starts the runtime with the assembly folders to search and the folder of its configuration.
    virtual bool Initialize(const std::vector<std::string>& searchPaths, const std::string& configFolder) = 0;
    // Stops it when the player shuts down.
    virtual void Cleanup() {}
};

// Null removes it.
void SetScriptingRuntime(ScriptingRuntime* runtime);
ScriptingRuntime* GetScriptingRuntime();
