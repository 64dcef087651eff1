#pragma once

// The textures grab passes copy the current camera's image into: one unnamed texture, replaced at every
// unnamed grab, and one per named grab, grabbed once until released. Main thread only.

// Makes grab passes of the runtime shader grab through the current camera.
void InstallGrabPasses();
// Grab passes do nothing again, and the grab textures are forgotten.
void UninstallGrabPasses();
// Returns every grab texture to the temporary pool; when a camera has drawn its objects.
void ReleaseGrabTextures();
// Forgets them without returning them, for the engine's shutdown, when the pool is gone.
void ForgetGrabTextures();
