"""The game's speed figures on the Release player, headless on llvmpipe with 4 cores:

- start-up to the title's first frame (the intro ended by a touch as soon as it takes one, on an
  installation made by a run before, starting the game server beside it on ports of its own as a
  player's launch does where none answers), wall and CPU seconds, beside the same player on an empty level
  (one camera, no scripts) up to its first frame; the median of alternating launches and the ratio,
  and the wall ratio once more without the waits of the play script, for which the intro holds the
  player by design (it takes no touch in its first half second);
- the frame profile (milliseconds a frame of script, physics, animation and rendering, the process's
  CPU a frame, the slowest frame's split) and the resident memory of the menu with a character
  before its first battle and after it (the report of the most frames, from the character's start
  to the loading screen and from the menu's load after the battle to the run's end), of the
  busiest stretch (the report of the most CPU a frame) of story stage 1 and of story stage 2 from
  their battle's start to their clearing, story stage 1's once more with the player on one core
  and one llvmpipe thread, of a tower floor and of a room's battle, and of the shop's
  opening (the first report after it opens), each on its play script from a new installation
  against the repository's game server (Classes/tests/play/: road.play, then stage2.play on what it
  left; tower.play; room-host.play with room-guest.play beside it; shop.play), and of the harbour,
  the demo's busiest level;
- the peak resident memory of each run;
- beside Godot 3.2.3's headless runtime (godot3-server, which scripts/install-deps.sh installs) on
  its empty scene (the start-up benchmark's peer project, copied to a folder of its own), the
  one-camera app up to its first frame: wall and CPU seconds and peak resident memory, the medians of
  alternating launches, each with a new user folder, and their ratios; skipped when Godot is absent.

Usage: game_figures.py [--only SCENE[,SCENE...]] <morvask> <empty app folder> [launches]   (scripts/figures.sh runs it)
With --only SCENE (home, home-after, stage1, stage1-one-core, stage2, tower, room, shop or harbour; several
by commas), only those scenes' frame profiles: one in each of as many runs as launches, the scenes of
a launch from the same runs, and the medians of their CPU and wall time a frame.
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
# The battle's frame once more on one core with one llvmpipe thread: the frame's own cost, without
# the CPU llvmpipe's threads spend handing each other the frame's tiles.
ONE_CORE = "2"


class Launch:
    """One run of the player, started now and measured when finished."""

    def __init__(self, command, environment, cores=CORES):
        self.command, self.start = command, time.monotonic()
        # A file, not a pipe: the game server a player starts beside itself keeps its copy of the
        # output open for as long as it serves on, and the run ends when the player does.
        self.output = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
        self.process = subprocess.Popen(
            ["taskset", "-c", cores] + command, env=environment, stdout=self.output, stderr=subprocess.STDOUT
        )

    def finish(self):
        """(wall s, CPU s, peak resident MiB, output); the run must succeed."""
        _, status, usage = os.wait4(self.process.pid, 0)
        wall = time.monotonic() - self.start
        self.output.seek(0)
        output = self.output.read()
        self.output.close()
        if os.waitstatus_to_exitcode(status) != 0:
            raise SystemExit("%s failed:\n%s" % (" ".join(self.command), output))
        return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, output


def launch(command, environment, cores=CORES):
    return Launch(command, environment, cores).finish()


def play_scripts(program, environment, scripts, guest=None, gift=False, notices=False, cores=CORES):
    """Each play script in turn on one new installation of its own, against the game server it
    needs (with its welcome gift for a new device and its notices only when asked, as the play tests
    run it), the guest's (a second player, a new installation too) beside the first; the run of each,
    then the guest's."""
    folder = tempfile.mkdtemp(prefix="morvask-figures-play-")
    server, ports = start_server(
        os.path.join(os.path.dirname(program), "gameserver", "gameserver.py"),
        folder,
        ([] if gift else ["--no-welcome-gift"]) + ([] if notices else ["--no-notices"]),
    )

    def player(script, home):
        command = [program, "--headless", "--profile", "--play", os.path.join(TESTS, "play", script), "--shots", home]
        return command, dict(environment, XDG_DATA_HOME=os.path.join(home, "user-data"), MORVASK_SERVER_PORTS=ports)

    try:
        runs, beside = [], None
        if guest:
            home = os.path.join(folder, "guest")
            os.makedirs(home)
            beside = Launch(*player(guest, home))
        for script in scripts:
            runs.append(launch(*player(script, folder), cores=cores))
        return runs + ([beside.finish()] if beside else [])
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


def wall_a_frame(report):
    return float(report.split(" frames: ")[1].split()[0])


def first_after(output, line):
    """The first report after the line: the one that covers what the line's moment started."""
    lines = output.splitlines()
    start = next((i for i, each in enumerate(lines) if line in each), None)
    reports = profiles("\n".join(lines[start:])) if start is not None else []
    return reports[0] if reports else 'no profile after "%s"' % line


def stretch(output, start, end, after=None):
    """The reports from the first line holding start (after the first holding after, when given) to
    the next holding end (or the run's end), or the reason there are none."""
    lines = output.splitlines()
    since = next((i for i, line in enumerate(lines) if after in line), None) if after else 0
    first = next((i for i, line in enumerate(lines) if since is not None and i >= since and start in line), None)
    if first is None:
        return 'no profile (no line "%s")' % (start if since is not None else after)
    last = next((i for i, line in enumerate(lines) if i > first and end is not None and end in line), len(lines))
    # A report a level's load cut short covers the load's few frames, not the scene's.
    reports = [report for report in profiles("\n".join(lines[first : last + 1])) if frames_of(report) >= 30]
    return reports or "no profile of 30 frames or more"


def busiest(output, start, end):
    """The report of the most CPU a frame from the first line holding start to the next holding end."""
    reports = stretch(output, start, end)
    return max(reports, key=cpu_a_frame) if isinstance(reports, list) else reports


def longest(output, start, end, after=None):
    """The report of the most frames of a stretch (as stretch takes it): a menu's steadiest, which
    neither the loading screen's nor a level load's short reports stand for."""
    reports = stretch(output, start, end, after)
    return max(reports, key=frames_of) if isinstance(reports, list) else reports


# The frame profiles: a scene to its label, the runs it needs (as scene_runs names them) and its report.
SCENES = {
    # The menus a character has, before its first battle and after it (the menu a later start opens).
    "home": (
        "the menu before a battle",
        ("road",),
        lambda runs: longest(runs["road"][3], "Character slot 1 started", "The loading screen shows"),
    ),
    "home-after": (
        "the menu after a battle",
        ("road",),
        lambda runs: longest(runs["road"][3], "Loaded level", None, after="Stage 101 cleared"),
    ),
    "stage1": (
        "story stage 1's busiest stretch",
        ("road",),
        lambda runs: busiest(runs["road"][3], "The battle of stage 101 starts", "Stage 101 cleared"),
    ),
    "stage1-one-core": (
        "story stage 1's busiest stretch on one core",
        ("road on one core",),
        lambda runs: busiest(runs["road on one core"][3], "The battle of stage 101 starts", "Stage 101 cleared"),
    ),
    "stage2": (
        "story stage 2's busiest stretch",
        ("stage2",),
        lambda runs: busiest(runs["stage2"][3], "The battle of stage 102 starts", "Stage 102 cleared"),
    ),
    "tower": (
        "a tower floor's busiest stretch",
        ("tower",),
        lambda runs: busiest(runs["tower"][3], "The battle of stage 901 starts", "Floor 1 cleared"),
    ),
    "room": (
        "a room battle's busiest stretch",
        ("room",),
        lambda runs: busiest(runs["room"][3], "The room's match starts", "Battle result of room"),
    ),
    "shop": (
        "the shop's opening",
        ("shop",),
        lambda runs: first_after(runs["shop"][3], "The menu shows its CharacterPanel"),
    ),
    # The harbour's last report covers only the frames after the latest frame-rate line.
    "harbour": ("the harbour", ("harbour",), lambda runs: harbour_report(profiles(runs["harbour"][3]))),
}


def harbour_report(lines):
    return lines[-2] if len(lines) > 1 else lines[-1] if lines else "no profile"


def harbour_run(program, environment):
    harbour_environment = dict(environment, MORVASK_LEVEL="Harbour", MORVASK_SERVER_PORTS=free_ports())
    return launch([program, "--headless", "--profile", "--frames", "450"], harbour_environment)


def scene_runs(program, environment, needed):
    """The runs the scenes need, by name; story stage 2 plays on what the road left."""
    runs = {}
    if "road" in needed or "stage2" in needed:
        scripts = ["road.play"] + (["stage2.play"] if "stage2" in needed else [])
        runs.update(zip(("road", "stage2"), play_scripts(program, environment, scripts)))
    if "road on one core" in needed:
        one_thread = dict(environment, LP_NUM_THREADS="1")
        (runs["road on one core"],) = play_scripts(program, one_thread, ["road.play"], cores=ONE_CORE)
    if "tower" in needed:
        # The tower's way back meets the notice board, as its play test runs it (--notices).
        (runs["tower"],) = play_scripts(program, environment, ["tower.play"], notices=True)
    if "shop" in needed:
        (runs["shop"],) = play_scripts(program, environment, ["shop.play"], gift=True)
    if "room" in needed:
        runs["room"], _ = play_scripts(program, environment, ["room-host.play"], guest="room-guest.play")
    if "harbour" in needed:
        runs["harbour"] = harbour_run(program, environment)
    return runs


def some_scenes(program, environment, scenes, launches):
    """The scenes' reports in each of the launches, all from the same runs, and the medians a frame."""
    needed = set(run for scene in scenes for run in SCENES[scene][1])
    reports = dict((scene, []) for scene in scenes)
    for _ in range(launches):
        runs = scene_runs(program, environment, needed)
        for scene in scenes:
            reports[scene].append(SCENES[scene][2](runs))
            print("  %s: %s" % (SCENES[scene][0], reports[scene][-1]), flush=True)
    for scene in scenes:
        measured = [each for each in reports[scene] if "(CPU " in each]
        if measured:
            wall = median([wall_a_frame(each) for each in measured])
            print(
                "%s: median CPU %.2f ms a frame, %.2f ms a frame of wall time (%.1f frames a second) over %d runs"
                % (
                    SCENES[scene][0],
                    median([cpu_a_frame(each) for each in measured]),
                    wall,
                    1000.0 / wall,
                    len(measured),
                )
            )


def main(arguments):
    scenes = None
    if arguments[:1] == ["--only"]:
        scenes = arguments[1].split(",") if len(arguments) > 1 else []
        if not scenes or any(scene not in SCENES for scene in scenes):
            raise SystemExit("--only takes one or more of, by commas: %s" % ", ".join(SCENES))
        arguments = arguments[2:]
    if len(arguments) not in (2, 3):
        raise SystemExit(__doc__)
    program, empty_app = os.path.abspath(arguments[0]), os.path.abspath(arguments[1])
    launches = int(arguments[2]) if len(arguments) == 3 else 7
    folder = tempfile.mkdtemp(prefix="morvask-figures-")
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "user-data"), LP_NUM_THREADS="4")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "MORVASK_LEVEL"):
        environment.pop(name, None)
    if scenes is not None:
        try:
            some_scenes(program, environment, scenes, launches)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return 0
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
                print(
                    "  %-14s the title less the %.2f s the intro holds it %8.3f s: ratio %.2f"
                    % ("wall", held, a - held, (a - held) / b)
                )

        runs = scene_runs(program, environment, set(run for _, needed, _ in SCENES.values() for run in needed))
        print("Frame profiles:")
        for label, _, report in SCENES.values():
            print("  %s: %s" % (label, report(runs)))
        print(
            "Peak resident memory: the road %.1f MiB, story stage 2 %.1f MiB, the tower %.1f MiB, the shop %.1f MiB, "
            "a room %.1f MiB, the harbour %.1f MiB"
            % tuple(runs[name][2] for name in ("road", "stage2", "tower", "shop", "room", "harbour"))
        )
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
