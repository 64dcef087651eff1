// Arbitrary bytes as a level of the demo: read on the loading thread, integrated on the main thread
// and then shown for a few frames on a headless surface. No level may crash the player, read freed
// memory or hang it; a damaged one is reported and what can be loaded of it plays.
#include "Classes/AppController.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Threads/Thread.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    const int kFramesShown = 3;
    const int kMostLoadingFrames = 20000;

    std::string s_LevelFile;
    std::filesystem::path s_Folder;
    std::unique_ptr<AppController> s_Controller;
}

// The player runs for the whole search and is never shut down: what it holds is no leak of an input.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A damaged level is reported line by line, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    const char* application = std::getenv("ZIRUZ_FUZZ_APPLICATION");
    char folderTemplate[] = "/tmp/ziruz-level-fuzz-XXXXXX";
    if (application == nullptr || mkdtemp(folderTemplate) == nullptr)
    {
        std::fprintf(stderr, "ZIRUZ_FUZZ_APPLICATION must name the packed demo's application folder\n");
        std::exit(1);
    }
    // The levels are written into a copy of the application; its user data stays beside it.
    const std::filesystem::path folder = folderTemplate;
    s_Folder = folder;
    // The search ends by exiting: the copy goes then.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_Folder, ignored);
    });
    std::filesystem::copy(application, folder / "app", std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
    const std::string bundle = (folder / "app").string();
    s_LevelFile = bundle + "/Data/level0";
    host::SetBundlePath(bundle);
    s_Controller = std::make_unique<AppController>(LaunchOptions());
    SetAppController(s_Controller.get());
    s_Controller->StartZiruz(bundle);
    s_Controller->PrepareRunLoop();
    return 0;
}

namespace
{
    void WriteLevel(const uint8_t* data, size_t size)
    {
        std::ofstream level(s_LevelFile, std::ios::binary | std::ios::trunc);
        level.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    // Loads the level of that index and waits until it is integrated.
    void LoadLevel(int index)
    {
        std::string levelPath, assetPath;
        int levelIndex = -1;
        if (!ResolveLevelPaths(std::string(), index, levelPath, assetPath, levelIndex))
            std::abort();
        PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(levelPath, assetPath, levelIndex,
                                                                            PreloadLevelOperation::kLoadLevel, false);
        for (int frame = 0; !operation->IsDone() && frame < kMostLoadingFrames; ++frame)
        {
            Thread::Sleep(0.0005);
            s_Controller->Repaint();
        }
        if (!operation->IsDone())
            std::abort();
        operation->Release();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteLevel(data, size);
    // The first level is the main data's own scene; the second is read from level0.
    LoadLevel(1);
    for (int frame = 0; frame < kFramesShown; ++frame)
        s_Controller->Repaint();
    // An empty level in its place destroys what this one loaded, and costs far less than the main
    // data's scene: a fault in tearing a level down belongs to this input, not to the next.
    WriteLevel(nullptr, 0);
    LoadLevel(1);
    return 0;
}
