#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The player's start-up to its first frame and its resident memory after 300 frames, on a scene of
// one clearing camera, beside the whole-engine peer (Godot's headless runtime on an empty scene with
// a script that quits after as many frames), when it is installed. Launches alternate between the two
// so a busy machine weighs on both alike; each figure is the median of its launches.
namespace
{
    const int kLaunches = 9;
    const int kResidentLaunches = 3;
    const char* const kPeer = "godot3-server";

    struct Launch
    {
        double wallSeconds = 0;
        double cpuSeconds = 0;
        long peakResidentKiB = 0;
    };

    bool Run(const std::vector<std::string>& arguments, Launch& launch)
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

    template <typename Field> double Median(std::vector<Launch> launches, Field field)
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

    // Its version query exits with a failure, so the program is looked up on the path instead.
    bool PeerInstalled()
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "";
        for (size_t start = 0; start <= folders.size();)
        {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            const std::string candidate = folders.substr(start, end - start) + "/" + kPeer;
            if (end > start && access(candidate.c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    // Alternating launches of both; false when one of ours fails.
    bool Measure(int frames, int launches, bool withPeer, std::vector<Launch>& ours, std::vector<Launch>& peer)
    {
        for (int i = 0; i < launches; ++i)
        {
            Launch launch;
            if (!Run(Player(frames), launch))
            {
                std::fprintf(stderr, "the player failed on %s\n", ZIRUZ_BENCH_APP);
                return false;
            }
            ours.push_back(launch);
            if (withPeer && Run(Peer(frames), launch))
                peer.push_back(launch);
        }
        return true;
    }

    void Report(const char* what, double ours, double peer, bool hasPeer, const char* unit)
    {
        if (hasPeer)
            std::printf("%-34s ours %9.3f %s, peer %9.3f %s: ratio %.2f (lower is better)\n", what, ours, unit, peer,
                        unit, ours / peer);
        else
            std::printf("%-34s ours %9.3f %s\n", what, ours, unit);
    }
}

int main()
{
    // Every launch starts as a new installation would, in a home of its own.
    char home[] = "/tmp/ziruz-startup-XXXXXX";
    if (mkdtemp(home) == nullptr || setenv("HOME", home, 1) != 0)
        return 1;

    const bool withPeer = PeerInstalled();
    if (!withPeer)
        std::printf("%s is not installed: our figures alone\n", kPeer);

    std::vector<Launch> ours, peer;
    if (!Measure(1, kLaunches, withPeer, ours, peer))
        return 1;
    const bool firstFramePeer = !peer.empty();
    Report("to the first frame, wall", Median(ours, &Launch::wallSeconds),
           firstFramePeer ? Median(peer, &Launch::wallSeconds) : 0, firstFramePeer, "s");
    Report("to the first frame, CPU", Median(ours, &Launch::cpuSeconds),
           firstFramePeer ? Median(peer, &Launch::cpuSeconds) : 0, firstFramePeer, "s");

    ours.clear();
    peer.clear();
    if (!Measure(300, kResidentLaunches, withPeer, ours, peer))
        return 1;
    const bool residentPeer = !peer.empty();
    Report("peak resident after 300 frames", Median(ours, &Launch::peakResidentKiB) / 1024.0,
           residentPeer ? Median(peer, &Launch::peakResidentKiB) / 1024.0 : 0, residentPeer, "MiB");

    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
