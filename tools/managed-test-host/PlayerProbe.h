#pragma once

// Internal calls that let managed tests run the player on a packed data folder inside the host:
// start it (its audio mixed into a WAV file if asked), run frames on a simulated clock, pause it,
// read what was logged, make bare game objects in its scene, and shut it down.
void RegisterPlayerProbeInternalCalls();
