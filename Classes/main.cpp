// morvask: the player. Starts the engine on the Data folder beside it and runs its frames, in a
// window where a display exists and headless otherwise.
#include "Classes/AppController.h"
#include "Classes/PublisherOverlayView.h"
#include "Classes/ScriptingRuntime.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/PlayScript.h"
#include <arpa/inet.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    // The option chain in main does not read this text, so a new option has to be added in both
    // places, and one that takes a value also in the chain's check for a missing value.
    const char kUsage[] =
        "Usage: morvask [options]\n"
        "Runs the game on the Data folder beside the program.\n"
        "  --app DIR          the application folder that holds Data (default: the program's folder)\n"
        "  --frames N         end after N frames of the last level loaded\n"
        "  --screenshot FILE  write the last frame to FILE as a PNG\n"
        "  --headless         render off-screen, without a window (also ZIRUZ_HEADLESS=1)\n"
        "  --window           open a window (the default where a display exists)\n"
        "  --gles 1|2         draw with OpenGL ES 1.1 or 2.0 only (default: 2.0, else 1.1)\n"
        "  --launch-notification FILE\n"
        "                     launch as if opened from the push notification whose JSON payload is FILE\n"
        "  --server PORT      run the network level as its server on PORT (0: a free port)\n"
        "  --connect ADDRESS:PORT\n"
        "                     run the network level as a client of the server at ADDRESS (IPv4)\n"
        "  --play FILE        play the play script FILE as the input, ending with its last step\n"
        "  --shots DIR        the folder for the play script's shots (default: the working folder)\n"
        "  --monkey SEED      after the play script's steps (if any), random input a person could give,\n"
        "                     drawn from SEED, its moves kept as DIR/monkey.play\n"
        "  --monkey-moves [FIRST-]LAST\n"
        "                     the monkey's moves from FIRST (default 1: a run that ended at FIRST - 1 goes\n"
        "                     on) to LAST, where it ends (without it, it never ends)\n"
        "  --profile          print the frame profile with each frame rate: script, physics, animation,\n"
        "                     rendering and CPU milliseconds a frame, and the resident memory\n"
        "  -v                 a verbose log: the graphics extensions, every report in full with its place\n"
        "                     and its trace, each loaded level's objects by name\n"
        "  --help             show this text\n";

    // The embedded Mono runtime with every internal call of the engine assembly.
    class MonoScriptingRuntime : public ScriptingRuntime
    {
    public:
        bool Initialize(const std::vector<std::string>& searchPaths, const std::string& configFolder) override
        {
            // The engine's internal calls are handed over as a callback, so InitializeMono decides
            // when they are registered.
            return InitializeMono(searchPaths, configFolder, &RegisterAllStrippedInternalCalls);
        }
        void Cleanup() override { CleanupMono(); }
    };

    // Ends the process with status 2. Being noreturn, it lets the parsers below use a value right
    // after their check, without an error result for callers to test.
    [[noreturn]] void Fail(const std::string& message)
    {
        fprintf(stderr, "morvask: %s\n", message.c_str());
        exit(2);
    }

    int ParseFrameCount(const char* text)
    {
        char* end = nullptr;
        long count = strtol(text, &end, 10);
        // The empty text is tested by itself because strtol then leaves end on the terminator, as
        // it does after a good number. In "12x" end stops at the x, and a count above INT_MAX is
        // refused before the cast narrows it.
        if (*text == 0 || *end != 0 || count < 1 || count > INT_MAX)
            Fail(std::string("--frames needs a positive whole number, not \"") + text + "\"");
        return static_cast<int>(count);
    }

    int ParsePort(const std::string& option, const std::string& text, int lowest)
    {
        char* end = nullptr;
        long port = strtol(text.c_str(), &end, 10);
        // The digit test refuses what strtol would skip or accept in front of a number, such as "
        // 80" or "+80". The lowest port is 0 for a server, which may ask for a free one, and 1 for
        // a client.
        if (text.empty() || !isdigit(static_cast<unsigned char>(text[0])) || *end != 0 || port < lowest || port > 65535)
            Fail(option + " needs a port from " + std::to_string(lowest) + " to 65535, not \"" + text + "\"");
        return static_cast<int>(port);
    }

    void ParseServerAddress(const char* text, LaunchOptions& options)
    {
        const std::string address = text;
        const size_t colon = address.rfind(':');
        in_addr parsed;
        if (colon == std::string::npos || inet_pton(AF_INET, address.substr(0, colon).c_str(), &parsed) != 1)
            Fail("--connect needs a dotted IPv4 address and a port, as 127.0.0.1:25000, not \"" + address + "\"");
        options.serverAddress = address.substr(0, colon);
        options.networkPort = ParsePort("--connect", address.substr(colon + 1), 1);
    }

    void ReadPlayScript(const char* path, LaunchOptions& options)
    {
        std::error_code failure;
        std::ifstream file(path, std::ios::binary);
        // Opening a folder as a stream can succeed on Linux, so the kind of file is checked as
        // well. The error code overload returns false for a missing path instead of throwing.
        if (!std::filesystem::is_regular_file(path, failure) || !file)
            Fail(std::string("cannot read the play script ") + path);
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        if (!host::ParsePlayScript(text.str(), options.playSteps, error))
            Fail(std::string("the play script ") + path + ", " + error);
        // The name is the file's without folder and last extension: "runs/jump.play" gives "jump".
        options.playName = std::filesystem::path(path).stem().string();
    }

    // A whole number from lowest up for the option.
    long long ParseWhole(const std::string& option, const char* text, long long lowest)
    {
        char* end = nullptr;
        // strtoll clamps a number that is too large and reports it only through errno, which it
        // leaves alone on success. A value left from an earlier call would therefore refuse a good
        // number.
        errno = 0;
        const long long value = strtoll(text, &end, 10);
        if (*text == 0 || *end != 0 || errno != 0 || value < lowest || !isdigit(static_cast<unsigned char>(text[0])))
            Fail(option + " needs a whole number from " + std::to_string(lowest) + " up, not \"" + text + "\"");
        return value;
    }

    // --monkey-moves [FIRST-]LAST.
    void ParseMonkeyMoves(const std::string& text, LaunchOptions& options)
    {
        // Splits at the first dash: "5-20" gives 5 and 20, and a plain "20" gives 1 and 20. In
        // "-20" the part before the dash is empty, which ParseWhole refuses.
        const size_t dash = text.find('-');
        const std::string last = dash == std::string::npos ? text : text.substr(dash + 1);
        const long long first =
            dash == std::string::npos ? 1 : ParseWhole("--monkey-moves", text.substr(0, dash).c_str(), 1);
        // The first move is the lowest last move accepted, so "20-5" fails here. With first never
        // above end, the one test against INT_MAX covers both casts below.
        const long long end = ParseWhole("--monkey-moves", last.c_str(), first);
        if (end > INT_MAX)
            Fail("--monkey-moves needs its last move below " + std::to_string(INT_MAX));
        options.monkeyFrom = int(first);
        options.monkeyLast = int(end);
    }

    int ParseContextVersion(const char* text)
    {
        if (strcmp(text, "1") != 0 && strcmp(text, "2") != 0)
            Fail(std::string("--gles needs 1 or 2, not \"") + text + "\"");
        // Only the exact texts "1" and "2" get this far, so the first character is the whole
        // number.
        return text[0] - '0';
    }
}

// Reads the options into one LaunchOptions, checks those that depend on each other, then installs
// the scripting runtime, the controller and the publisher services before the run. The options
// have to be complete before the controller is constructed from them.
int main(int argc, char** argv)
{
    LaunchOptions options;
    const char* headless = getenv("ZIRUZ_HEADLESS");
    // Only the default: --headless and --window overwrite it, and the later of the two wins. The
    // variable counts only when it is exactly "1".
    bool windowed = host::HasDisplay() && !(headless != nullptr && strcmp(headless, "1") == 0);
    std::string application = host::GetBundlePath();
    bool verbose = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // The check for a missing value stands in the chain ahead of the branches that take one,
        // so their ++i never steps past the last argument.
        const bool hasValue = i + 1 < argc;
        if (option == "--help")
        {
            fputs(kUsage, stdout);
            // Leaves at once, so arguments after --help are not examined, though a bad one before
            // it has already failed.
            return 0;
        }
        else if (option == "--headless")
            windowed = false;
        else if (option == "-v")
            verbose = true;
        else if (option == "--profile")
            options.profile = true;
        else if (option == "--window")
            windowed = true;
        else if ((option == "--frames" || option == "--screenshot" || option == "--app" || option == "--gles" ||
                  option == "--launch-notification" || option == "--server" || option == "--connect" ||
                  option == "--play" || option == "--shots" || option == "--monkey" || option == "--monkey-moves") &&
                 !hasValue)
            Fail(option + " needs a value");
        else if (option == "--frames")
            options.frameLimit = ParseFrameCount(argv[++i]);
        else if (option == "--screenshot")
            options.screenshotPath = std::filesystem::absolute(argv[++i]).string();
        else if (option == "--gles")
            options.contextVersions = { ParseContextVersion(argv[++i]) };
        else if (option == "--launch-notification")
            options.launchNotificationPath = argv[++i];
        else if ((option == "--server" || option == "--connect") &&
                 options.networkRole != LaunchOptions::kNoNetworkRole)
            Fail("--server and --connect take one network role, once");
        else if (option == "--server")
        {
            // The role doubles as the mark that one was given: a second --server or --connect is
            // caught by the branch above.
            options.networkRole = LaunchOptions::kNetworkServer;
            options.networkPort = ParsePort(option, argv[++i], 0);
        }
        else if (option == "--connect")
        {
            options.networkRole = LaunchOptions::kNetworkClient;
            ParseServerAddress(argv[++i], options);
        }
        else if (option == "--play")
            ReadPlayScript(argv[++i], options);
        else if (option == "--monkey")
        {
            options.monkey = true;
            // ParseWhole lets nothing below 0 through, so the cast to unsigned keeps the value.
            options.monkeySeed = uint64_t(ParseWhole(option, argv[++i], 0));
        }
        else if (option == "--monkey-moves")
            ParseMonkeyMoves(argv[++i], options);
        else if (option == "--shots")
            options.shotsFolder = std::filesystem::absolute(argv[++i]).string();
        else if (option == "--app")
            application = std::filesystem::absolute(argv[++i]).string();
        else
            Fail("unknown option " + option + " (--help lists the options)");
    }
    SetVerboseConsole(verbose);
    std::error_code error;
    // Checked after the loop, since --app may come anywhere among the options, and before any part
    // of the engine is set up.
    if (!std::filesystem::is_directory(application + "/Data", error))
        Fail("no data folder at " + application + "/Data");
    options.shotsFolder = std::filesystem::absolute(options.shotsFolder).string();
    // ParseMonkeyMoves stores a last move of at least 1, so a value above 0 means the option was
    // given. Testing it here lets --monkey and --monkey-moves come in either order.
    if (options.monkeyLast > 0 && !options.monkey)
        Fail("--monkey-moves needs --monkey");
    // The folder matters only to a play script or the monkey, so a plain run is not refused for
    // lacking it.
    if ((!options.playSteps.empty() || options.monkey) && !std::filesystem::is_directory(options.shotsFolder, error))
        Fail("no folder for the shots at " + options.shotsFolder);
    host::SetBundlePath(application);
    options.surfaceMode = windowed ? host::kWindowSurface : host::kHeadlessSurface;
    // Both statics outlive main's own scope, as the engine is given their addresses. At a normal
    // exit they are destroyed in reverse order of construction, the controller first, while the
    // runtime still exists.
    static MonoScriptingRuntime scripting;
    SetScriptingRuntime(&scripting);
    static AppController controller(options);
    SetAppController(&controller);
    controller.SetPublisherServices(std::make_unique<QuellonPublisherServices>());
    InstallPublisherOverlayView();
    controller.Run(application);
}
