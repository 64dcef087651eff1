#pragma once
#include <mono/metadata/object.h>
#include <string>

class Transform;

// The natives of the player probe (ProbeCalls.txt), which let managed tests run the player on a
// packed data folder inside the host: start it (its audio mixed into a WAV file if asked), run
// frames on a simulated clock, pause it, read what was logged, make bare game objects in its scene,
// and shut it down.

// The host's headless surface, which the probe's player draws into and takes as its screen: 64 by
// 64, or as ZIRUZ_TEST_HOST_SURFACE says ("<width>x<height>", each 1 to 4096) for tests that need a
// phone's screen.
struct ProbeSurfaceSize
{
    int width, height;
};
ProbeSurfaceSize GetProbeSurfaceSize();

// Starts the player on the application folder's Data, on the simulated clock, recording the log.
bool StartProbePlayer(const std::string& folder);
// Moves the clock on by seconds before each frame; the frames of a full-screen movie run on it too.
void RunProbePlayerFrames(int count, float seconds);
void RenderProbePlayerCameras();
void SetProbePlayerPaused(bool paused);
// What was logged since the last take ("type|message|stack trace"), as a managed string array.
MonoObject* TakeProbePlayerLog();
// Records the log again after a script's log callback took the engine's callback slot.
void RecordProbePlayerLog();
// A new root game object of that name with only a transform, in the running player's scene.
Transform* CreateProbeTransform(const std::string& name);
bool ShutProbePlayerDown();
// Every audio system started from now on mixes one block per frame into this WAV file.
void SetProbeAudioOutput(const std::string& wavPath);
