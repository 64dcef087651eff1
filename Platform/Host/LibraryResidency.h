#pragma once

namespace host
{
    // Under AddressSanitizer the leak check runs at the process's end, after EGL has unloaded the GL
    // driver: the memory the driver still holds in its own variables would then look leaked. Called
    // once the driver is loaded, this keeps every library loaded so far in memory until the end, so
    // the check sees that memory reachable and reports the engine's leaks alone. Elsewhere it does
    // nothing.
    void KeepLoadedLibrariesResident();
}
