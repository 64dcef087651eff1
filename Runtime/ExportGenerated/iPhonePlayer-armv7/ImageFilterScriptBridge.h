#pragma once

// Makes every script with OnRenderImage an image filter of the camera on its game object while the
// script is enabled: the filter calls OnRenderImage (source, destination), after the opaque objects
// when the method carries ImageEffectOpaque, and with a low-dynamic-range destination when it carries
// ImageEffectTransformsToLDR.
void InstallImageFilterScriptBridge();
