#pragma once
#include <string>

// Screenshots: a request is kept until the next present, which reads the finished frame; the
// pixels are then encoded as PNG and written on a thread of their own, so the frame never waits for
// the file. The PNG goes to a temporary file beside the target and is renamed over it.
// Requests and captures on the main thread.

// The file below the Documents folder; the super-size factor is clamped to 0..16 and a factor of
// 2 or more renders the frame factor x factor times into an image that much larger. A new request
// replaces a pending one.
void RequestScreenshot(const std::string& fileName, int superSize);
// The same for a full path.
void RequestScreenshotAtPath(const std::string& path, int superSize);
bool IsScreenshotRequested();
// Whether the file of the last request is in place, once its writer has finished; false while it is
// pending and when capturing or storing it failed. Only a regular file or a new one is written.
bool WasLastScreenshotWritten();
// Performs a pending capture of the screen rectangle (0, 0, width, height) of the current target.
void UpdateCaptureScreenshot(int width, int height);
// Waits until the writer has finished.
void WaitForScreenshotThread();
