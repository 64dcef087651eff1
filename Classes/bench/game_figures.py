"""The game's speed figures on the Release player, headless on llvmpipe with 4 cores:

- start-up to the title's first frame (the intro ended by a touch as soon as it takes one, on an
  installation made by a run before, starting the game server beside it on ports of its own as a
  player's launch does where none answers), wall and CPU seconds, beside the same player on an empty level
  (one camera, no scripts) up to its first frame; the median of alternating launches and the ratio,
  and the wall ratio once more without the waits of the play script, for which the intro holds the
  player by design (it takes no touch in its first half second);
- the frame profile (milliseconds a frame of script, physics, animation and rendering, the process's
  CPU a frame, the slowest frame's split) and the resident memory of the menu's home screen and of
  story stage 1's busiest stretch (the report of the most CPU a frame after its battle starts), on
  the road from a new installation against the repository's game server (Classes/tests/play/
  road.play, whose fight of the stage is its busiest stretch), and of the harbour, the demo's
  busiest level;
- the peak resident memory of each run;
- beside Godot 3.2.3's headless runtime (godot3-server, which scripts/install-deps.sh installs) on
  its empty scene (the start-up benchmark's peer project, copied to a folder of its own), the
  one-camera app up to its first frame: wall and CPU seconds and peak resident memory, the medians of
  alternating launches, each with a new user folder, and their ratios; skipped when Godot is absent.

Usage: game_figures.py <morvask> <empty app folder> [launches]   (scripts/figures.sh runs it)
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "tests")
sys.path.insert(0, TESTS)
sys.dont_write_bytecode = True  # no compiled copy of the test scripts in the tree
from play_morvask import start_server, stop_server  # noqa: E402
CORES = "2-5"  # four cores, away from the two kept for CI's timing runs


def launch(command, environment):
    """(wall s, CPU s, peak resident MiB, output) of one run, which must succeed."""
    start = time.monotonic()
    process = subprocess.Popen(["taskset", "-c", CORES] + command, env=environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s failed:\n%s" % (" ".join(command), output))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, output


def play_road(program, environment):
    """The road from a new installation of its own, against the game server it needs: its fight of
    story stage 1 is the stage's busiest stretch."""
    folder = tempfile.mkdtemp(prefix="morvask-road-")
    script = os.path.join(TESTS, "play", "road.play")
    server, ports = start_server(os.path.join(os.path.dirname(program), "gameserver", "gameserver.py"), folder)
    try:
        return launch([program, "--headless", "--profile", "--play", script, "--shots", folder],
                      dict(environment, XDG_DATA_HOME=os.path.join(folder, "user-data"), MORVASK_SERVER_PORTS=ports))
    finally:
        stop_server(server)
        shutil.rmtree(folder, ignore_errors=True)


def script_waits(script):
    """The seconds a play script's wait steps hold the player."""
    with open(script) as steps:
        return sum(float(line.split()[1]) for line in steps if line.startswith("wait "))


def free_ports(count=3):
    """Ports nothing listens on now, for the game server the title's launches start beside them, so
    that a server of another run on the machine's usual ports does not answer in its place."""
    sockets = [socket.socket() for _ in range(count)]
    try:
        for each in sockets:
            each.bind(("127.0.0.1", 0))
        return ",".join(str(each.getsockname()[1]) for each in sockets)
    finally:
        for each in sockets:
            each.close()


def beside_godot(empty, environment, launches, folder):
    """The one-camera app and Godot's empty scene, each up to its first frame, launched in turn."""
    godot = shutil.which("godot3-server")
    if godot is None:
        print("Beside Godot: skipped, godot3-server is not installed (scripts/install-deps.sh installs it)")
        return
    # Godot may write beside its project file.
    project = os.path.join(folder, "godot-empty")
    shutil.copytree(os.path.join(HERE, "peer-empty"), project)
    ours, theirs = [], []
    for _ in range(launches):
        for command, runs in ((empty, ours), ([godot, "--path", project, "--frames=1"], theirs)):
            user = tempfile.mkdtemp(prefix="user-", dir=folder)
            runs.append(launch(command, dict(environment, XDG_DATA_HOME=user)))
    print("Beside Godot's empty scene (%s), to the first frame, median of %d launches on 4 cores:" % (godot, launches))
    for what, index, unit in (("wall", 0, "s"), ("CPU", 1, "s"), ("peak resident", 2, "MiB")):
        a, b = median([r[index] for r in ours]), median([r[index] for r in theirs])
        print("  %-14s the one-camera app %8.3f %s, Godot %8.3f %s: ratio %.2f" % (what, a, unit, b, unit, a / b))


def median(values):
    return sorted(values)[len(values) // 2]


def profiles(output):
    return [line for line in output.splitlines() if line.startswith("Frame profile over ")]


def frames_of(report):
    return int(report.split("Frame profile over ")[1].split()[0])


def cpu_a_frame(report):
    return float(report.split("(CPU ")[1].split()[0])


def road_reports(output, battle="The battle of stage 101 starts", cleared="Stage 101 cleared"):
    """The home screen's report (the last before the battle starts, as the stage's load ends it) and
    the busiest one of the fight, up to the stage's clearing."""
    lines = output.splitlines()
    start = next((i for i, line in enumerate(lines) if battle in line), len(lines))
    end = next((i for i, line in enumerate(lines) if i > start and cleared in line), len(lines))
    home = profiles("\n".join(lines[:start]))
    # A report a level's load cut short covers the load's few frames, not the fight's.
    stage = [report for report in profiles("\n".join(lines[start:end])) if frames_of(report) >= 30]
    return (home[-1] if home else "no profile",
            max(stage, key=cpu_a_frame) if stage else "no profile (the battle did not start)")


def main(arguments):
    if len(arguments) not in (2, 3):
        raise SystemExit(__doc__)
    program, empty_app = os.path.abspath(arguments[0]), os.path.abspath(arguments[1])
    launches = int(arguments[2]) if len(arguments) == 3 else 7
    folder = tempfile.mkdtemp(prefix="morvask-figures-")
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "user-data"), LP_NUM_THREADS="4")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "MORVASK_LEVEL"):
        environment.pop(name, None)
    to_the_title = os.path.join(HERE, "to-the-title.play")
    title = [program, "--headless", "--play", to_the_title, "--shots", folder]
    empty = [program, "--headless", "--app", empty_app, "--frames", "1"]
    title_environment = dict(environment, MORVASK_SERVER_PORTS=free_ports())
    try:
        beside_godot(empty, environment, launches, folder)
        launch(title, title_environment)  # the installation
        ours, theirs = [], []
        for _ in range(launches):
            ours.append(launch(title, title_environment))
            theirs.append(launch(empty, environment))
        print("Start-up to the first frame, median of %d launches on 4 cores:" % launches)
        for what, index, unit in (("wall", 0, "s"), ("CPU", 1, "s"), ("peak resident", 2, "MiB")):
            a, b = median([r[index] for r in ours]), median([r[index] for r in theirs])
            print("  %-14s the title %8.3f %s, an empty level %8.3f %s: ratio %.2f" % (what, a, unit, b, unit, a / b))
            if index == 0:
                held = script_waits(to_the_title)
                print("  %-14s the title less the %.2f s the intro holds it %8.3f s: ratio %.2f"
                      % ("wall", held, a - held, (a - held) / b))

        road = play_road(program, environment)
        harbour_environment = dict(environment, MORVASK_LEVEL="Harbour")
        harbour = launch([program, "--headless", "--profile", "--frames", "450"], harbour_environment)
        home, wave = road_reports(road[3])
        lines = profiles(harbour[3])
        # The harbour's last report covers only the frames after the latest frame-rate line.
        print("Frame profiles:")
        print("  the home screen: %s" % home)
        print("  story stage 1's busiest stretch: %s" % wave)
        print("  the harbour: %s" % (lines[-2] if len(lines) > 1 else lines[-1] if lines else "no profile"))
        print("Peak resident memory: the road %.1f MiB, the harbour %.1f MiB" % (road[2], harbour[2]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
