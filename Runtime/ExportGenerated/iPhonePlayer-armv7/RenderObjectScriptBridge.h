#pragma once

// Hands every enabled script with OnRenderObject to the render manager, which calls it after each
// camera's scene and flares.
void InstallRenderObjectScriptBridge();
