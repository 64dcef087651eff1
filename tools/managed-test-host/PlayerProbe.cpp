#include "tools/managed-test-host/PlayerProbe.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/object.h>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

    // Scripts are bound on the loading thread too, and what they report there counts.
    std::mutex s_LogMutex;
    std::vector<std::string> s_Log;
    void RecordLog(const std::string& message, const std::string& stackTrace, int logType)
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_Log.push_back(std::to_string(logType) + "|" + message + (stackTrace.empty() ? "" : "|" + stackTrace));
    }

    void PlayerProbe_RecordLog() { SetLogCallback(&RecordLog, true); }

    MonoBoolean PlayerProbe_Start(MonoString* application)
    {
        const std::string folder = MonoStringToCpp(application);
        TimeManager::SetClock(&SimulatedClock);
        host::SetBundlePath(folder);
        PlayerProbe_RecordLog();
        if (!PlayerInitEngineNoGraphics(folder + "/Data", folder) || !PlayerInitEngineGraphics())
            return 0;
        ZiruzInputInit();
        PlayerLoadFirstLevel();
        return 1;
    }

    void PlayerProbe_RunFrames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
        {
            s_Now += seconds;
            // As the shell's frame: the input frame closes just before the loop.
            ZiruzInputProcess();
            PlayerLoop();
        }
    }

    void PlayerProbe_SetPaused(MonoBoolean paused) { SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning); }

    MonoArray* PlayerProbe_TakeLog()
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        MonoArray* entries = StringListToMonoArray(s_Log);
        s_Log.clear();
        return entries;
    }

    // A new root game object of that name with only a transform, in the running player's scene.
    MonoObject* PlayerProbe_CreateTransform(MonoString* name)
    {
        GameObject& gameObject = CreateGameObject(MonoStringToCpp(name), { "Transform" });
        return NativeObjectToManaged(gameObject.QueryComponent<Transform>());
    }

    // Every audio system started from now on mixes one block per frame into this WAV file.
    void PlayerProbe_SetAudioOutput(MonoString* wavPath)
    {
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_WAVWRITER_NRT, MonoStringToCpp(wavPath).c_str());
    }

    MonoBoolean PlayerProbe_Shutdown()
    {
        const bool done = PlayerShutdown(true, true);
        ZiruzInputShutdown();
        SetLogCallback(nullptr, false);
        TimeManager::SetClock(nullptr);
        return done ? 1 : 0;
    }

    const InternalCall kProbeCalls[] = {
        { "Ziruz.Testing.PlayerProbe::Start", reinterpret_cast<const void*>(&PlayerProbe_Start) },
        { "Ziruz.Testing.PlayerProbe::RunFrames", reinterpret_cast<const void*>(&PlayerProbe_RunFrames) },
        { "Ziruz.Testing.PlayerProbe::SetPaused", reinterpret_cast<const void*>(&PlayerProbe_SetPaused) },
        { "Ziruz.Testing.PlayerProbe::TakeLog", reinterpret_cast<const void*>(&PlayerProbe_TakeLog) },
        { "Ziruz.Testing.PlayerProbe::CreateTransform", reinterpret_cast<const void*>(&PlayerProbe_CreateTransform) },
        { "Ziruz.Testing.PlayerProbe::RecordLog", reinterpret_cast<const void*>(&PlayerProbe_RecordLog) },
        { "Ziruz.Testing.PlayerProbe::Shutdown", reinterpret_cast<const void*>(&PlayerProbe_Shutdown) },
        { "Ziruz.Testing.PlayerProbe::SetAudioOutput", reinterpret_cast<const void*>(&PlayerProbe_SetAudioOutput) },
    };
}

void RegisterPlayerProbeInternalCalls() { RegisterInternalCalls(kProbeCalls); }
