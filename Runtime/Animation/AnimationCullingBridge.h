#pragma once

// Connects the animations that cull themselves by visibility with the renderers and cameras that
// decide it: renderers report to the animation culled on them, cameras test the animations culled
// on their bounds. Neither side knows the other; the player installs this once at start-up.
void InstallAnimationCullingBridge();
