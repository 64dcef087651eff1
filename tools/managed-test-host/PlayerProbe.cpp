/*
 * Runs the player without its shell, on a clock that moves only when frames are asked for.
 * Starting installs the clock and the log recorder before the engine comes up, then sets the
 * window, starts the input and loads the first level; the frame calls follow, and the shutdown
 * ends it. The clock's time and the recorded log are file statics that the calls share.
 */
#include "tools/managed-test-host/PlayerProbe.h"
#include "PlatformDependent/iPhonePlayer/iPhoneAdvertising.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneMovie.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/object.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    // No start or shutdown resets this, so a second player in the same process carries on from the
    // time the first one reached.
    double s_PlayerNow = 1000.0;
    double SimulatedClock() { return s_PlayerNow; }

    // Scripts are bound on the loading thread too, and what they report there counts.
    std::mutex s_LogMutex;
    std::vector<std::string> s_Log;
    void RecordLog(const std::string& message, const std::string& stackTrace, int logType)
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        // Type 0 with the message "lost" and no trace gives "0|lost"; the second separator is
        // written only when a trace follows it.
        s_Log.push_back(std::to_string(logType) + "|" + message + (stackTrace.empty() ? "" : "|" + stackTrace));
    }
}

ProbeSurfaceSize GetProbeSurfaceSize()
{
    const ProbeSurfaceSize fallback = { 64, 64 };
    const char* text = getenv("ZIRUZ_TEST_HOST_SURFACE");
    int width = 0, height = 0;
    char rest = 0;
    // The %c is there to catch trailing text: "640x960" converts two values and passes, "640x960p"
    // converts three and "640" only one, so both of those fall back to 64 by 64.
    if (text == nullptr || sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width < 1 || height < 1 ||
        width > 4096 || height > 4096)
        return fallback;
    return { width, height };
}

void RecordProbePlayerLog() { SetLogCallback(&RecordLog, true); }

bool StartProbePlayer(const std::string& folder)
{
    TimeManager::SetClock(&SimulatedClock);
    SetMovieClock(&SimulatedClock);
    host::SetBundlePath(folder);
    RecordProbePlayerLog();
    if (!PlayerInitEngineNoGraphics(folder + "/Data", folder) || !PlayerInitEngineGraphics())
        return false;
    // As the shell tells it its window.
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        const ProbeSurfaceSize size = GetProbeSurfaceSize();
        manager->SetWindowRect(Rectf(0, 0, float(size.width), float(size.height)));
    }
    ZiruzInputInit();
    PlayerLoadFirstLevel();
    return true;
}

void RunProbePlayerFrames(int count, float seconds)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the frame runs: three frames of 0.5 s from 1000 see 1000.5, 1001
        // and 1001.5. A movie's frame uses up one of the count as well.
        s_PlayerNow += seconds;
        // As the shell's frame: a playing movie's frame stands in for the paused player's, and
        // otherwise the input frame closes just before the loop.
        if (IsMoviePlaying())
        {
            UpdateFullScreenMovie();
            continue;
        }
        UpdateAdvertising();
        ZiruzInputProcess();
        PlayerLoop();
    }
}

void RenderProbePlayerCameras()
{
    // As the shell's frame: renderers made since the last frame join the scene first, and the
    // cameras drawing into textures go before those drawing on the screen.
    Renderer::UpdateAllRenderers();
    RenderManager& manager = GetRenderManager();
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
}

void SetProbePlayerPaused(bool paused) { SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning); }

MonoObject* TakeProbePlayerLog()
{
    // One lock covers both the copy and the clearing, so a message logged by another thread cannot
    // fall between them and be lost.
    std::lock_guard<std::mutex> lock(s_LogMutex);
    MonoArray* entries = StringListToMonoArray(s_Log);
    s_Log.clear();
    return reinterpret_cast<MonoObject*>(entries);
}

Transform* CreateProbeTransform(const std::string& name)
{
    return CreateGameObject(name, { "Transform" }).QueryComponent<Transform>();
}

void SetProbeAudioOutput(const std::string& wavPath)
{
    FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_WAVWRITER_NRT, wavPath.c_str());
}

bool ShutProbePlayerDown()
{
    const bool done = PlayerShutdown(true, true);
    ZiruzInputShutdown();
    // The recorder goes only after the player has shut down, so messages logged while it closes
    // can still be taken.
    SetLogCallback(nullptr, false);
    TimeManager::SetClock(nullptr);
    return done;
}
