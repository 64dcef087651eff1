#pragma once

// Internal calls that let the host's own tests prove the path from managed code to native code.
void RegisterProbeInternalCalls();
