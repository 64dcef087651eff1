#pragma once

// The on-screen keyboard as the frame shows it: it follows the screen's size, takes the system's
// notifications on the main loop, and draws over the finished frame, above the GUI, as the
// system's keyboard window lies over the GL view. Main thread only.
void UpdateScreenKeyboard();
void DrawScreenKeyboard();
