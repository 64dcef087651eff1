#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The player's start-up to its first frame and its resident memory after 300 frames, on a scene of
// one clearing camera, beside the whole-engine peer (Godot's headless runtime on an empty scene with
// a script that quits after as many frames), when it is installed; then both in a window of a virtual
// X server drawing their first frame through the same GL driver (Godot's full runtime with its GLES2
// renderer). Launches alternate between the two so a busy machine weighs on both alike; each figure
// is the median of its launches.
namespace
{
    const int kLaunches = 9;
    const int kResidentLaunches = 3;
    const char* const kPeer = "godot3-server";
    const char* const kWindowedPeer = "godot3";
    const char* const kVirtualDisplay = "Xvfb";

    struct Launch
    {
        double wallSeconds = 0;
        double cpuSeconds = 0;
        long peakResidentKiB = 0;
    };

    // display, when not empty, is the X display the program opens its window on.
    bool Run(const std::vector<std::string>& arguments, Launch& launch, const std::string& display = "")
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        // The child would print what is still buffered here once more.
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            // Both programs print per frame; only the figures matter here.
            if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
                _exit(126);
            if (!display.empty() && setenv("DISPLAY", display.c_str(), 1) != 0)
                _exit(126);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (wait4(child, &status, 0, &usage) != child)
            return false;
        launch.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        launch.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
                            usage.ru_stime.tv_usec * 1e-6;
        launch.peakResidentKiB = usage.ru_maxrss;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    template<typename Field>
    double Median(std::vector<Launch> launches, Field field)
    {
        std::vector<double> values;
        for (const Launch& launch : launches)
            values.push_back(static_cast<double>(launch.*field));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::vector<std::string> Player(int frames)
    {
        return { ZIRUZ_BENCH_PLAYER, "--app", ZIRUZ_BENCH_APP, "--headless", "--frames", std::to_string(frames) };
    }

    std::vector<std::string> Peer(int frames)
    {
        return { kPeer, "--path", ZIRUZ_BENCH_PEER_PROJECT, "--frames=" + std::to_string(frames) };
    }

    std::vector<std::string> WindowedPlayer()
    {
        return { ZIRUZ_BENCH_PLAYER, "--app", ZIRUZ_BENCH_APP, "--frames", "1" };
    }

    std::vector<std::string> WindowedPeer()
    {
        return { kWindowedPeer, "--video-driver", "GLES2", "--path", ZIRUZ_BENCH_PEER_PROJECT, "--frames=1" };
    }

    // Its version query exits with a failure, so the program is looked up on the path instead.
    bool Installed(const char* program)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "";
        for (size_t start = 0; start <= folders.size();)
        {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            const std::string candidate = folders.substr(start, end - start) + "/" + program;
            if (end > start && access(candidate.c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    // Alternating launches of both, the peer's only when withPeer; false when one of ours fails.
    bool Measure(const std::vector<std::string>& player, const std::vector<std::string>& peerCommand, int launches,
                 bool withPeer, std::vector<Launch>& ours, std::vector<Launch>& peer, const std::string& display = "")
    {
        for (int i = 0; i < launches; ++i)
        {
            Launch launch;
            if (!Run(player, launch, display))
            {
                std::fprintf(stderr, "the player failed on %s\n", ZIRUZ_BENCH_APP);
                return false;
            }
            ours.push_back(launch);
            if (withPeer && Run(peerCommand, launch, display))
                peer.push_back(launch);
        }
        return true;
    }

    // A virtual X server of the benchmark's own, on the first free display, ended with the object.
    class VirtualDisplay
    {
    public:
        VirtualDisplay()
        {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                return;
            // The child would print what is still buffered here once more.
            std::fflush(stdout);
            m_Server = fork();
            if (m_Server == 0)
            {
                if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
                    _exit(126);
                close(pipeEnds[0]);
                const std::string fd = std::to_string(pipeEnds[1]);
                execlp(kVirtualDisplay, kVirtualDisplay, "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                       "-nolisten", "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(pipeEnds[1]);
            // The server writes its display's number once it takes connections.
            char number[16] = {};
            ssize_t length = 0;
            if (m_Server > 0)
                length = read(pipeEnds[0], number, sizeof(number) - 1);
            close(pipeEnds[0]);
            if (length > 0)
                m_Name =
                    std::string(":") + std::string(number, static_cast<size_t>(length - (number[length - 1] == '\n')));
        }
        ~VirtualDisplay()
        {
            if (m_Server <= 0)
                return;
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
        VirtualDisplay(const VirtualDisplay&) = delete;
        VirtualDisplay& operator=(const VirtualDisplay&) = delete;

        // Empty when the server did not start.
        const std::string& Name() const { return m_Name; }

    private:
        pid_t m_Server = -1;
        std::string m_Name;
    };

    // The medians of one figure, the peer's beside ours when it ran; scale turns it into the unit.
    template<typename Field>
    void Report(const char* what, const std::vector<Launch>& ours, const std::vector<Launch>& peer, Field field,
                double scale, const char* unit)
    {
        const double our = Median(ours, field) * scale;
        if (peer.empty())
        {
            std::printf("%-34s ours %9.3f %s\n", what, our, unit);
            return;
        }
        const double their = Median(peer, field) * scale;
        std::printf("%-34s ours %9.3f %s, peer %9.3f %s: ratio %.2f (lower is better)\n", what, our, unit, their, unit,
                    our / their);
    }

    const double kMiBPerKiB = 1.0 / 1024;
}

int main()
{
    // Every launch starts as a new installation would, in a home of its own.
    char home[] = "/tmp/ziruz-startup-XXXXXX";
    if (mkdtemp(home) == nullptr || setenv("HOME", home, 1) != 0)
        return 1;

    const bool withPeer = Installed(kPeer);
    if (!withPeer)
        std::printf("%s is not installed: our figures alone\n", kPeer);

    std::vector<Launch> ours, peer;
    if (!Measure(Player(1), Peer(1), kLaunches, withPeer, ours, peer))
        return 1;
    Report("to the first frame, wall", ours, peer, &Launch::wallSeconds, 1, "s");
    Report("to the first frame, CPU", ours, peer, &Launch::cpuSeconds, 1, "s");

    ours.clear();
    peer.clear();
    if (!Measure(Player(300), Peer(300), kResidentLaunches, withPeer, ours, peer))
        return 1;
    Report("peak resident after 300 frames", ours, peer, &Launch::peakResidentKiB, kMiBPerKiB, "MiB");

    if (!Installed(kVirtualDisplay))
    {
        std::printf("%s is not installed: no launches in a window\n", kVirtualDisplay);
    }
    else if (VirtualDisplay display; display.Name().empty())
    {
        std::printf("%s did not start: no launches in a window\n", kVirtualDisplay);
    }
    else
    {
        const bool withWindowedPeer = Installed(kWindowedPeer);
        if (!withWindowedPeer)
            std::printf("%s is not installed: our figures in a window alone\n", kWindowedPeer);
        ours.clear();
        peer.clear();
        if (!Measure(WindowedPlayer(), WindowedPeer(), kLaunches, withWindowedPeer, ours, peer, display.Name()))
            return 1;
        Report("in a window, first frame, wall", ours, peer, &Launch::wallSeconds, 1, "s");
        Report("in a window, first frame, CPU", ours, peer, &Launch::cpuSeconds, 1, "s");
        Report("in a window, first frame, peak", ours, peer, &Launch::peakResidentKiB, kMiBPerKiB, "MiB");
    }

    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
