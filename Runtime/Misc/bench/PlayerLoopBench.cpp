#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Threads/Thread.h"
#include "Platform/Host/DeviceFolders.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// The engine's own cost of a frame in a level of one game object (the reference) and in a town
// of 10,000 game objects without scripts, and the town's load in the background against the same
// load done at once. Game time is simulated, so the frame-rate limit never waits; the background
// load paces its frames at 60 Hz in real time, as the loading thread sees a running game.
namespace
{
    const int kTitleLevel = 0;
    const int kTownLevel = 1;
    const double kFrameSeconds = 1.0 / 60.0;

    typedef std::chrono::steady_clock Clock;

    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

    void RunFrame()
    {
        s_Now += kFrameSeconds;
        PlayerLoop();
    }

    double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    void StartPlayer()
    {
        static const bool started = [] {
            TimeManager::SetClock(&SimulatedClock);
            host::SetBundlePath(ZIRUZ_BENCH_APP);
            if (!PlayerInitEngineNoGraphics(ZIRUZ_BENCH_APP "/Data", ZIRUZ_BENCH_APP) || !PlayerInitEngineGraphics())
            {
                std::fprintf(stderr, "the player did not start from %s\n", ZIRUZ_BENCH_APP);
                std::exit(1);
            }
            PlayerLoadFirstLevel();
            std::atexit([] { PlayerShutdown(true, true); });
            return true;
        }();
        (void)started;
    }

    PreloadLevelOperation* QueueLevel(int index, bool mustCompleteNextFrame)
    {
        std::string levelPath, assetPath;
        int levelIndex = -1;
        ResolveLevelPaths("", index, levelPath, assetPath, levelIndex);
        return PreloadLevelOperation::LoadLevel(levelPath, assetPath, levelIndex, PreloadLevelOperation::kLoadLevel,
                                                mustCompleteNextFrame);
    }

    // Loads the level within the next frame; answers the seconds it took.
    double LoadLevelAtOnce(int index)
    {
        const Clock::time_point start = Clock::now();
        PreloadLevelOperation* operation = QueueLevel(index, true);
        RunFrame();
        const double seconds = SecondsSince(start);
        operation->Release();
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        return seconds;
    }

    struct BackgroundLoad
    {
        double seconds = 0;
        int frames = 0;
        // The engine's time of the worst frame that only integrated, and of the frame that built
        // the level, which comes on top of the budget.
        double worstIntegratingFrame = 0;
        double buildingFrame = 0;
    };

    BackgroundLoad LoadLevelInBackground(int index)
    {
        BackgroundLoad load;
        const Clock::time_point start = Clock::now();
        PreloadLevelOperation* operation = QueueLevel(index, false);
        while (!operation->IsDone())
        {
            const Clock::time_point frameStart = Clock::now();
            RunFrame();
            const double frame = SecondsSince(frameStart);
            ++load.frames;
            if (operation->IsDone())
                load.buildingFrame = frame;
            else
                load.worstIntegratingFrame = std::max(load.worstIntegratingFrame, frame);
            Thread::Sleep(std::max(0.0, kFrameSeconds - SecondsSince(frameStart)));
        }
        load.seconds = SecondsSince(start);
        operation->Release();
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        return load;
    }

    void EnterLevel(int index)
    {
        StartPlayer();
        if (GetLoadedLevel() != index)
            LoadLevelAtOnce(index);
    }

    // Seconds per frame of the reference level, once it was measured in this run.
    double s_TitleFrameSeconds = 0;

    void BM_PlayerLoopFrame(benchmark::State& state)
    {
        const int level = int(state.range(0));
        EnterLevel(level);
        const Clock::time_point start = Clock::now();
        for (auto _ : state)
            RunFrame();
        const double perFrame = SecondsSince(start) / double(state.iterations());
        if (level == kTitleLevel)
            s_TitleFrameSeconds = perFrame;
        else if (s_TitleFrameSeconds > 0)
            state.counters["vs_title_frame"] = perFrame / s_TitleFrameSeconds;
        state.SetLabel(level == kTitleLevel ? "title, 1 game object" : "town, 10000 game objects");
    }
    BENCHMARK(BM_PlayerLoopFrame)->Arg(kTitleLevel)->Arg(kTownLevel);

    // Each iteration loads the town at once and then in the background, both over a loaded town,
    // so both sides destroy and build the same 10,000 objects; the time is the background load's.
    void BM_BackgroundLoadOfTown(benchmark::State& state)
    {
        EnterLevel(kTownLevel);
        double atOnce = 0, background = 0, worstIntegrating = 0, building = 0;
        int frames = 0;
        for (auto _ : state)
        {
            atOnce += LoadLevelAtOnce(kTownLevel);
            BackgroundLoad load = LoadLevelInBackground(kTownLevel);
            state.SetIterationTime(load.seconds);
            background += load.seconds;
            frames += load.frames;
            worstIntegrating = std::max(worstIntegrating, load.worstIntegratingFrame);
            building = std::max(building, load.buildingFrame);
        }
        const double iterations = double(state.iterations());
        const double budget = PreloadManager::IntegrationBudget(GetPreloadManager().GetThreadPriority());
        state.counters["frames"] = double(frames) / iterations;
        state.counters["worst_integrating_frame_ms"] = worstIntegrating * 1000.0;
        state.counters["budget_ms"] = budget * 1000.0;
        state.counters["worst_vs_budget"] = worstIntegrating / budget;
        state.counters["building_frame_ms"] = building * 1000.0;
        state.counters["at_once_ms"] = atOnce / iterations * 1000.0;
        state.counters["background_vs_at_once"] = background / atOnce;
    }
    BENCHMARK(BM_BackgroundLoadOfTown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
