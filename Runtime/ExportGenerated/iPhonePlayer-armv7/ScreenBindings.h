#pragma once

typedef struct _MonoObject MonoObject;

// The screen manager's resolutions as a managed Resolution array.
MonoObject* GetScreenResolutionsForScript();
// The full-screen switch requested only when it differs from the current mode.
void RequestFullscreenForScript(bool fullscreen);
