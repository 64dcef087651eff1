#pragma once

class GfxDevice;

// The plain functions through which the shell drives the engine. Main thread only.

// Starts the scripting runtime, the engine, the screen settings and the graphics device, in that
// order. Returns only on success: the first failure prints its line and ends the process with 1.
void ZiruzInitApplication(const char* bundlePath);
// The graphics start-up's device factory: the shell's window and context, then the device of the
// context's version; null when there is none.
GfxDevice* CreateGfxDevice();
// Loads the first level and restarts the device's frame statistics.
void ZiruzPrepareFirstFrame();
// One frame of the player loop unless paused; a quit request made during it ends the process with 0.
void ZiruzPlayerLoopEntry();
void ZiruzFinishRendering();
// Records which optional framebuffer calls the driver offers.
void ZiruzQueryGLExtensions();
// Pauses (true) or resumes the player, then writes the preferences to disk.
void ZiruzPause(bool pause);
// Shuts the player down completely, as a forced quit.
void ZiruzCleanup();
// The target frame rate within 1..60: 0 or less gives 30.
int ZiruzGetTargetFrameRate();
// Accelerometer samples a second the player settings ask for; 0 or less is off.
int ZiruzGetAccelerometerFrequency();
// The player setting targetResolution: 0 and 2 draw the screen's pixels, the others its points.
int ZiruzGetTargetResolution();
// The player setting iosShowActivityIndicatorOnLoading: the style of the launch's activity
// indicator, none when negative.
int ZiruzGetActivityIndicatorStyle();
// Whether the player settings ask the display buffer for 8 bits a channel rather than 5-6-5.
bool ZiruzUse32BitDisplayBuffer();
// The screen's samples a pixel: the fallback until the run loop is prepared, then the current
// quality level's anti-aliasing within 0..4.
int ZiruzGetAntiAliasing(int fallback);

int ZiruzRequestedScreenOrientation();
void ZiruzSetScreenOrientation(int orientation);

// The requested orientation for the player setting defaultScreenOrientation.
int RequestedOrientationFromSetting(int defaultScreenOrientation);
