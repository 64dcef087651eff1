#pragma once

// Internal calls that let managed tests be the window system and the sensors: touches and keys go
// through the same input-event entry point the shell uses, the sensors' readings are set on the
// host, and messages to scripts are sent from a thread of their own.
void RegisterInputProbeInternalCalls();
