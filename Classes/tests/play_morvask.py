"""Plays a play script in the player against the repository's game server on 127.0.0.1, as a person
would from a new installation, and holds its shots to the pictures beside the script.

Usage: play_morvask.py [--window] [--write-references] [--gift] [--notices] [--restart <again.play>] [--new-week]
                       [--guest <guest.play>]... [--carrier <country-network>] [--publisher <servers.json>]
                       [--drop-server <text>=<text>] [--second-start <text>] [--damage saves|settings]
                       [--block-save <text>] [--wave <wave.json>] [--notice-file <notices.json>]
                       [--share <shot>=<share>]... [--without-scene <scene>] <morvask> <script.play> <folder>

The game server is the one the build gathers beside the player (gameserver/gameserver.py), rolling boxes,
enchants and composes from a fixed seed; it takes
free ports, which the player hears of through MORVASK_SERVER_PORTS ("login,game,account"), and keeps
its log in <folder>/server.log. The player runs headless, or with --window in a window under a virtual X server
(Xvfb), with a user data folder of its own in <folder>, where the shots and the log are kept
(<folder>/morvask.log). A shot NAME with a picture NAME.png beside the script must match it: 99 % of
the pixels within 8 of 255 in every channel, or the share --share gives the shot NAME (as
skill-smash=0.95, for a shot of actors that step a little differently from run to run). --write-references writes those pictures again from
the shots of a run that passed otherwise. At each shot the game checks the texts on the screen: a
shot whose texts were not checked, or one showing a text of a key without a text ("[NO TEXT]…"), a
text sized for a camera that does not draw it, two texts of the UI cameras over each other, a text
cut by the screen's edge, its clipping outside a list or the sprite it is written on, a text under a
sprite beside it, a sprite stretching a texel or two of its texture where its picture belongs, or a
shown dialog with another screen's control in front of it, fails the run, and so does a shot showing a
square of the magenta of a missing texture or shader. The log a player reads must go without the
publisher services' debug chatter, the stage's path reports and any exception the game's scripts
throw, and tell each server's connect once.
Each time the shop opens, device and server must hold the same balances, and the server
must have come to its own by the records it applied: a balance it took from the device's upload
(second currency spent without a record) fails the run, as no play finishes an item quest at once.
A file NAME.shows beside a script NAME.play names, a shot and an object a line, the objects its
shots must show among their active objects (the shot's NAME.objects), or with "!" before the
object one the shot must not show; a file NAME.logs names, a
text a line, what its player's log must tell anywhere in it; a file NAME.opens names, an address a
line, the web pages its player opens in the desktop's browser, in order (the player's page opener,
xdg-open, only writes them down in a play, and a play without the file opens none).

--restart plays a second script after the first, in a player and a game server started again on the
same user data folder and server state (its log is <folder>/morvask-again.log): the player must read
the very save record the first run wrote last (the whole record: level, currencies, inventory and
stars), and the server must hold the devices of the first run's players, one each, and a character of
the name the first script typed first (the one its character creation took). With --new-week
the second game server starts with the rankings' period over (gameserver.py --period-ended), as at
the weekly reset, so that the second script meets the rewards of the first's standing.

--gift starts the game server with its welcome gift for a new device, which the game shows as soon as
the first character is made; without it the server gives none, so that the other roads do not meet
its dialog.

--wave starts the game server with the room battles' wave of the file given (gameserver.py --wave), in
place of its own: the monsters of a room's match, where they stand and what each drops.

--notices starts the game server with its notices, which the menu's notice board shows once a run
to a player past the first character's start; without it the server tells none, so that the other
roads do not meet the board over their screens. --notice-file starts it with the notices of the file
given (gameserver.py --notices) in place of its own.

--carrier gives the device a mobile carrier (ZIRUZ_CARRIER, as 450-05: a Korean one meets the
publisher's terms consent); without it the device has none.

--publisher starts the repository's loopback banner and portal server (services/tests/
PublisherTestServers.py) on a free port, answering what servers.json describes (its init.json,
data.json and pictures, "{base}" standing for the server's address), and points the player's
publisher services at it (MORVASK_PUBLISHER_SERVERS); its "site" names the portal's pages by their
paths, and the game's own web pages under "morvask/" (MORVASK_WEB_PAGES), and its "slow" those
answered late (path to seconds), its "login.txt" the portal's answer to the login check, and its
"again" the answers that differ for the --restart script's run (whose server keeps its files in
<folder>/publisher-again); the server's requests are kept in <folder>/publisher/requests.log. A loopback push server
beside it keeps each token packet the player sends in <folder>/publisher/push; the run fails
unless the player sent one and told of it.

--without-scene plays on a damaged installation: a copy of the packed game beside <morvask> (in
<folder>/installation, its Data's files linked to the program's) that lacks the level file of the
scene, as an update left short would; the packed game's build settings (the descriptions the build
packs, Classes/boot-first-demo beside the program) name the scene's file.

--guest plays a second script at the same time in a second player, a new installation of its own
(its user data, shots and log in <folder>/guest), against the same game server: the two players of
a room. Both must reach their script's end, and their last battle-status lines must be the same.
Each further --guest plays one more beside them (in <folder>/guest2 and on): the last guest is the
one the host's last match is played with, whose last battle-status line must be the host's.

--drop-server <gone>=<back> stops the game server once the (first) player's log prints the text gone,
as a server lost in mid-play is, and starts it again on the same ports and state once the log then
prints the text back; a play that never prints gone fails the run.

--damage (with --restart) damages the user folder the first script left before the second starts:
"saves" flips bytes of both the save and its backup, the settings intact, "settings" leaves the
settings file without a record. The player started again must log in to the account server as the
same device (the server holds one device, of the character the first script named) and see the
balances the first run left on the server at its first shop visit; the lost saves must be kept aside
as PlayerSave.dat.lost and PlayerSave.dat.bak.lost, and only their device's balances may differ at
that visit, as the shop then takes the server's over; lost settings keep the save record whole.

--block-save <text> puts a folder in the way of the save's next write (where it makes its temporary
file, PlayerSave.dat.new) once the player's log prints the text, as a read-only or full user folder
would refuse it: the player must log that the game could not be saved.

--second-start <text> (with --window) starts the game a second time on the (first) player's user data
folder and display once its log prints the text: the second player must show the desktop's dialog
of its refusal, kept as <folder>/second-start.png, close it on a click on its OK and end with status
3, its reason on its error output (<folder>/second-start.log), while the first plays on to its end.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshot_png import compare, read_png_lines, write_png  # noqa: E402

# A whole road may take a while on a loaded machine; a hang fails well before CTest's own limit.
PLAYER_SECONDS = 600
# The server's box, enchant and compose rolls are fixed, so a shot of their outcome is the same each run.
SERVER_SEED = 2
# The share of a shot's pixels that must be within 8 of its picture, unless --share says otherwise.
SHOT_SHARE = 0.99
# The magenta the engine draws for a material whose shader it cannot run: a square of it this wide
# on a shot is a missing texture or shader in view, never the art.
MISSING_TEXTURE = (255, 0, 255)
MISSING_TEXTURE_SIDE = 3


def shots_of(script):
    return [m.group(1) for m in re.finditer(r"^\s*shot\s+(\S+)", open(script, encoding="utf-8").read(), re.M)]


def start_server(server, folder, options=(), ports="0,0,0"):
    login, game, account = ports.split(",")
    with open(os.path.join(folder, "server.log"), "a", encoding="utf-8") as log:
        process = subprocess.Popen(
            [
                sys.executable,
                server,
                "--state",
                os.path.join(folder, "server-state.db"),
                "--login-port",
                login,
                "--game-port",
                game,
                "--account-port",
                account,
                "--seed",
                str(SERVER_SEED),
            ]
            + list(options),
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=log,
            text=True,
        )
    words = process.stdout.readline().split()
    if len(words) != 4 or words[0] != "ports":
        process.kill()
        raise SystemExit(
            "FAILED: the game server did not start (it printed %r; its log is %s)"
            % (" ".join(words), os.path.join(folder, "server.log"))
        )
    return process, ",".join(words[1:])


# The virtual X server a window's player runs under, on a display the server picks itself.
WITH_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "with-xvfb.py")
PUBLISHER_SERVERS = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "services", "tests", "PublisherTestServers.py"
)


def start_publisher(description, folder, again=False):
    """The loopback banner and portal server on <folder>, answering what the description gives (with
    its "again" answers over them for the run of a --restart script), and the push server; the
    processes and the setting that points the player at them."""
    served = os.path.join(folder, "publisher-again" if again else "publisher")
    os.makedirs(os.path.join(served, "files"))
    process = subprocess.Popen(
        [sys.executable, PUBLISHER_SERVERS, "http", served], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True
    )
    port = process.stdout.readline().strip()
    if not port.isdigit():
        process.kill()
        raise SystemExit("FAILED: the publisher's server did not start (it printed %r)" % port)
    base = "http://127.0.0.1:" + port
    answers = json.load(open(description, encoding="utf-8"))
    if again:
        answers.update(answers.get("again", {}))
    for name in ("init.json", "data.json"):
        with open(os.path.join(served, name), "w", encoding="utf-8") as out:
            out.write(json.dumps(answers[name]).replace("{base}", base))
    if "login.txt" in answers:
        with open(os.path.join(served, "login.txt"), "w", encoding="utf-8") as out:
            out.write(answers["login.txt"])
    with open(os.path.join(served, "slow.json"), "w", encoding="utf-8") as out:
        json.dump(answers.get("slow", {}), out)
    for name, page in answers.get("site", {}).items():
        path = os.path.join(served, "site", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(page.replace("{base}", base))
    for name, colour in answers["pictures"].items():
        band = bytes(255 - c for c in colour)
        rows = [(band * 160 + bytes(colour) * 160) if 16 <= y < 32 else bytes(colour) * 320 for y in range(48)]
        write_png(os.path.join(served, "files", name + ".png"), 320, rows)
    # The push server takes a token packet of 304 bytes and answers 8.
    os.makedirs(os.path.join(served, "push"))
    push = subprocess.Popen(
        [sys.executable, PUBLISHER_SERVERS, "tcp", os.path.join(served, "push"), "304", "8"],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        text=True,
    )
    push_port = push.stdout.readline().strip()
    if not push_port.isdigit():
        process.kill()
        push.kill()
        raise SystemExit("FAILED: the publisher's push server did not start (it printed %r)" % push_port)
    servers = "BannerInit=%s/banner/init,BannerData=%s/banner/data,Portal=%s,PushLive=127.0.0.1:%s" % (
        base,
        base,
        base,
        push_port,
    )
    return [process, push], {"MORVASK_PUBLISHER_SERVERS": servers, "MORVASK_WEB_PAGES": base + "/morvask/"}


def server_of(program):
    return os.path.join(os.path.dirname(os.path.abspath(program)), "gameserver", "gameserver.py")


def server_records(server, folder):
    """The server's store as it prints it."""
    dumped = subprocess.run(
        [sys.executable, server, "--state", os.path.join(folder, "server-state.db"), "--dump"],
        capture_output=True,
        text=True,
        timeout=30,
        check=True,
    )
    return json.loads(dumped.stdout)


def stop_server(process):
    try:
        process.stdin.write("quit\n")
        process.stdin.close()
        process.wait(timeout=10)
    except (OSError, subprocess.TimeoutExpired):
        process.kill()


def typed_names(script):
    return re.findall(r'^\s*type\s+"([^"]*)"', open(script, encoding="utf-8").read(), re.M)


def damaged_installation(program, scene, folder):
    """The application folder of a copy of the packed game that lacks the scene's level file."""
    beside = os.path.dirname(os.path.abspath(program))
    packed = os.path.join(beside, "Classes", "boot-first-demo", "mainData.json")
    settings = [
        entry["fields"]
        for entry in json.load(open(packed, encoding="utf-8"))["objects"]
        if entry.get("class") == "BuildSettings"
    ]
    levels = [os.path.splitext(os.path.basename(level))[0] for level in (settings[0]["levels"] if settings else [])]
    # The first scene is the main data itself, which no installation does without; level N holds scene N + 1.
    if scene not in levels[1:]:
        raise SystemExit("--without-scene: the packed game has no scene %r past its first (%s)" % (scene, packed))
    lost = "level%d" % (levels.index(scene) - 1)
    application = os.path.join(folder, "installation")
    os.makedirs(os.path.join(application, "Data"))
    for name in os.listdir(os.path.join(beside, "Data")):
        if name != lost:
            os.symlink(os.path.join(beside, "Data", name), os.path.join(application, "Data", name))
    return application


OPENED = "opened-pages.txt"


def opener(folder):
    """A folder holding the desktop's page opener as the player calls it, which only writes the
    address down in <folder>/opened-pages.txt: a play opens no browser, and its pages are checked."""
    beside = os.path.join(folder, "opener")
    os.makedirs(beside, exist_ok=True)
    path = os.path.join(beside, "xdg-open")
    with open(path, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> %s\n" % shlex.quote(os.path.join(folder, OPENED)))
    os.chmod(path, 0o755)
    return beside


def opened_faults(script, folder):
    """The web pages a player opened that differ from those its script's .opens file beside it
    names, one a line in order (none without the file); the record is taken for the next run."""
    record = os.path.join(folder, OPENED)
    opened = open(record, encoding="utf-8").read().splitlines() if os.path.exists(record) else []
    if os.path.exists(record):
        os.remove(record)
    listed = os.path.splitext(script)[0] + ".opens"
    wanted = (
        [line.strip() for line in open(listed, encoding="utf-8") if line.strip() and not line.startswith("#")]
        if os.path.exists(listed)
        else []
    )
    return [] if opened == wanted else ["the player opened the pages %s, not %s" % (opened, wanted)]


def player_environment(folder, ports, carrier, settings):
    """The environment of a player on its own user data folder in <folder>; settings are the
    environment's that point it at the publisher's loopback servers."""
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "user-data"), MORVASK_SERVER_PORTS=ports)
    for name in (
        "DISPLAY",
        "WAYLAND_DISPLAY",
        "XAUTHORITY",
        "MORVASK_LEVEL",
        "ZIRUZ_CARRIER",
        "MORVASK_PUBLISHER_SERVERS",
        "MORVASK_WEB_PAGES",
    ):
        environment.pop(name, None)
    if carrier:
        environment["ZIRUZ_CARRIER"] = carrier
    environment.update(settings or {})
    environment["PATH"] = opener(folder) + os.pathsep + environment.get("PATH", "")
    return environment


def start_player(program, play, folder, window, ports, carrier, settings, application=None):
    """A player on its own user data folder in <folder> (and on the application folder given, or the
    program's) taking the play options given (as --play and its script), its output kept in a temporary
    file; in a window, its virtual X server's authority is kept in <folder>/Xauthority, by which a
    second program finds the same display."""
    environment = player_environment(folder, ports, carrier, settings)
    command = [program] + list(play) + ["--shots", folder] + (["--app", application] if application else [])
    if window:
        command = (
            [sys.executable, WITH_XVFB, "-f", os.path.join(folder, "Xauthority"), "-s", "-screen 0 1280x1024x24", "--"]
            + command
            + ["--window"]
        )
    else:
        command.append("--headless")
    output = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
    return subprocess.Popen(command, env=environment, stdout=output, stderr=subprocess.STDOUT), output


class ServerDrop:
    """Stops the game server once the player's output shows the text gone and starts it again, on
    the same ports and state, once the output then shows the text back."""

    def __init__(self, gone, back, start):
        self.gone, self.back, self.start = gone, back, start
        self.process, self.dropped, self.finished = None, False, threading.Event()

    def watch(self, process, output, player):
        self.process = process
        self.thread = threading.Thread(target=self.follow, args=(output, player), daemon=True)
        self.thread.start()

    def follow(self, output, player):
        waited, read = self.gone, 0
        while not self.finished.is_set() and waited is not None:
            text = os.pread(output.fileno(), 1 << 24, 0).decode("utf-8", "replace")
            at = text.find(waited, read)
            if at < 0:
                if player.poll() is not None:
                    return
                time.sleep(0.1)
                continue
            read = at + len(waited)
            if waited == self.gone:
                stop_server(self.process)
                self.dropped, waited = True, self.back
            else:
                self.process, waited = self.start(), None

    def stop(self):
        self.finished.set()
        self.thread.join(timeout=30)
        if self.process.poll() is None:
            stop_server(self.process)


def printed(output, player, text, finished):
    """Waits until the player's output shows the text; False when the player ended, or finished was
    set, first."""
    while text not in os.pread(output.fileno(), 1 << 24, 0).decode("utf-8", "replace"):
        if player.poll() is not None or finished.is_set():
            return False
        time.sleep(0.1)
    return True


class SaveBlock:
    """Once the player's output shows the text given, a folder stands where the save's next write
    makes its temporary file, as a folder that refuses the write would (a read-only or full one:
    the runner is root, whom file modes do not stop); the player must log that it could not save."""

    def __init__(self, text, folder):
        self.text, self.blocked, self.finished = text, None, threading.Event()
        self.path = os.path.join(folder, "user-data", "Morvask", "PlayerSave.dat.new")

    def watch(self, output, player):
        self.thread = threading.Thread(target=self.follow, args=(output, player), daemon=True)
        self.thread.start()

    def follow(self, output, player):
        if printed(output, player, self.text, self.finished):
            os.makedirs(os.path.join(self.path, "in-the-way"), exist_ok=True)
            self.blocked = True

    def stop(self):
        self.finished.set()
        self.thread.join(timeout=30)

    def faults(self, log):
        if not self.blocked:
            return ["the log never printed %r, so the save was not blocked" % self.text]
        if "The game could not be saved" not in log:
            return ["the blocked save was never refused (the log tells of no save that failed)"]
        return []


# How long the desktop's dialog of a refused second start may take to show, and to go once closed.
DIALOG_SECONDS = 30


class SecondStart:
    """Starts a second player, in a window, on the first player's user folder and display once the
    first's output shows the text given, as a person who starts the game again would: it must show
    the desktop's dialog of the refusal (a top-level window of its own, "Morvask", of the dialog
    type), which is kept as <folder>/second-start.png and closed by a click on its OK, and then end
    with status 3, its reason on its error output; its output is kept in <folder>/second-start.log."""

    def __init__(self, text, program, folder, environment):
        self.text, self.program, self.folder, self.environment = text, program, folder, environment
        self.faults, self.finished = [], threading.Event()

    def watch(self, output, player):
        self.thread = threading.Thread(target=self.follow, args=(output, player), daemon=True)
        self.thread.start()

    def follow(self, output, player):
        if not printed(output, player, self.text, self.finished):
            self.faults.append("the log never printed %r, so no second player started" % self.text)
            return
        try:
            self.faults += self.start_again()
        except (OSError, subprocess.SubprocessError) as error:
            self.faults.append("the second start could not be watched: %s" % error)

    def desktop(self):
        """The environment that reaches the first player's virtual X server."""
        authority = os.path.join(self.folder, "Xauthority")
        listed = subprocess.run(["xauth", "-f", authority, "list"], capture_output=True, text=True, timeout=10)
        found = re.search(r"(:\d+)\s", listed.stdout)
        if found is None:
            raise OSError("no display in %s (%r)" % (authority, listed.stdout + listed.stderr))
        return dict(self.environment, DISPLAY=found.group(1), XAUTHORITY=authority)

    def dialogs(self, desktop):
        """The top-level windows named "Morvask" of the dialog type, as (id, x, y, width, height)."""
        tree = subprocess.run(
            ["xwininfo", "-root", "-children"], env=desktop, capture_output=True, text=True, timeout=10
        ).stdout
        found = []
        for window, x, y, width, height in dialog_candidates(tree):
            kinds = subprocess.run(
                ["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=desktop, capture_output=True, text=True, timeout=10
            ).stdout
            if "_NET_WM_WINDOW_TYPE_DIALOG" in kinds:
                found.append((window, x, y, width, height))
        return found

    def start_again(self):
        desktop = self.desktop()
        with open(os.path.join(self.folder, "second-start.log"), "w+", encoding="utf-8") as log:
            second = subprocess.Popen([self.program, "--window"], env=desktop, stdout=log, stderr=subprocess.STDOUT)
            try:
                return self.refusal_faults(second, desktop, log)
            finally:
                if second.poll() is None:
                    second.kill()
                    second.wait()

    def refusal_faults(self, second, desktop, log):
        deadline = time.monotonic() + DIALOG_SECONDS
        shown = []
        while not shown and second.poll() is None and time.monotonic() < deadline:
            time.sleep(0.2)
            shown = self.dialogs(desktop)
        if not shown:
            log.seek(0)
            return [
                "the second player showed no dialog (it %s; its output: %r)"
                % ("ended with %s" % second.returncode if second.poll() is not None else "hangs", log.read())
            ]
        window, x, y, width, height = shown[0]
        subprocess.run(
            ["import", "-window", "root", os.path.join(self.folder, "second-start.png")],
            env=desktop,
            timeout=30,
            check=True,
        )
        # The dialog's one button stands centred along its foot.
        subprocess.run(
            ["xdotool", "mousemove", str(x + width // 2), str(y + height - 28), "click", "1"],
            env=desktop,
            timeout=10,
            check=True,
        )
        try:
            status = second.wait(timeout=DIALOG_SECONDS)
        except subprocess.TimeoutExpired:
            return ["the second player's dialog did not close on a click on its OK"]
        log.seek(0)
        said = log.read()
        faults = [] if status == 3 else ["the second player ended with status %s, not 3" % status]
        if "morvask: Morvask is already running. Close it first, then start it again." not in said:
            faults.append("the second player did not say why it was refused: %r" % said)
        if self.dialogs(desktop):
            faults.append("the second player's dialog stays on the desktop")
        return faults

    def stop(self):
        self.finished.set()
        self.thread.join(timeout=DIALOG_SECONDS * 3)


def dialog_candidates(tree):
    """The top-level windows named "Morvask" in xwininfo's list of the root's children, as (id, x, y,
    width, height)."""
    return [
        (m.group(1), int(m.group(4)), int(m.group(5)), int(m.group(2)), int(m.group(3)))
        for m in re.finditer(r'^\s*(0x[0-9a-f]+) "Morvask": \([^)]*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', tree, re.M)
    ]


def finish_player(process, output, deadline):
    """The player's log and its faults once it has ended, or been ended at the deadline."""
    try:
        status = process.wait(timeout=max(1.0, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        status = "a hang"
    output.seek(0)
    log = output.read()
    faults = []
    if status != 0:
        faults.append("the player ended with %s" % status)
    if "The play script ended" not in log:
        faults.append("the play script did not reach its end")
    # The game's own check of each shot: a missing text, a text sized for another camera, texts over
    # each other or cut, a dialog under another screen's control.
    faults += re.findall(r"The shot \S+ shows [^\n]*", log)
    faults += (
        chatter_faults(log) + repeated_faults(log) + missing_path_faults(log) + seat_faults(log) + exception_faults(log)
    )
    return log, faults


# An exception the game's scripts threw, as the player logs it: its type and message on a line.
EXCEPTION = re.compile(r"^(?:\[[-0-9: ]+\] )?((?:\w+\.)*\w*Exception: [^\n]*)", re.M)


def exception_faults(log):
    """Each exception the game threw, once: a play passes none."""
    thrown = []
    for line in EXCEPTION.findall(log):
        if line not in thrown:
            thrown.append(line)
    return ["the game threw %s" % line for line in thrown]


RESULT_KILLS = re.compile(r"Battle result of room \d+: outcome \d+, kills((?: \d+:\d+)*)")
SEAT_KILLS = re.compile(r"Room seat of actor (\d+) shows (\d+) kills")


def seat_faults(log):
    """The room's seats back from a match must show each member's own kills of the result the log
    told last."""
    faults, kills = [], None
    for line in log.splitlines():
        result = RESULT_KILLS.search(line)
        if result:
            kills = dict(pair.split(":") for pair in result.group(1).split())
            continue
        seat = SEAT_KILLS.search(line)
        if seat and kills is not None and seat.group(1) in kills and kills[seat.group(1)] != seat.group(2):
            faults.append(
                "the seat of actor %s shows %s kills, where the result gave it %s"
                % (seat.group(1), seat.group(2), kills[seat.group(1)])
            )
    return faults


# What a person's log goes without: the publisher services' debug chatter (told with -v only, the
# install tracking server away among it), a stage's report of every path its monsters find, a
# blow on an actor as it falls and WebKit's notice of a signal it took.
CHATTER = re.compile(
    r"^(?:\[[-0-9: ]+\] )?(?:didFailWithError|InitQNVelWithAppType|strToHex|livesalecode:|sendProfileData!!"
    r"|Mac Address: |url :|initParam : |timer fire: |reciveData: |playing_time :|Path completed: "
    r"|Path number |The install tracking server |Hit-point change for an actor without hit points"
    r"|Overriding existing handler for signal )[^\n]*",
    re.M,
)


def missing_path_faults(log):
    """A path the game's scripts name that the stage lacks: a camera shake or a flight that never
    happens, each name once."""
    names = []
    for name in re.findall(r'^No path named "([^"]*)" in the scene$', log, re.M):
        if name not in names:
            names.append(name)
    return ["the stage has no path named %r" % name for name in names]


def chatter_faults(log):
    """The lines of chatter in a player's log, each kind once."""
    seen = []
    for line in CHATTER.findall(log):
        kind = re.sub(r"^\[[-0-9: ]+\] ", "", line).split(":")[0][:24]
        if kind not in [k for k, _ in seen]:
            seen.append((kind, line))
    return ["the log a player reads has the chatter %r" % line[:120] for _, line in seen]


# The system's own lines that a connect tells once: each server's, not one twice for both.
ONCE_A_CONNECT = ("Login server connected", "Game server connected")


def repeated_faults(log):
    """The connect lines printed twice over, one right after the other (the time left aside)."""
    lines = [re.sub(r"^\[[-0-9: ]+\] ", "", line) for line in log.splitlines() if line.strip()]
    return sorted(
        set(
            "the log prints %r twice over" % line
            for line, following in zip(lines, lines[1:])
            if line == following and line in ONCE_A_CONNECT
        )
    )


BALANCES = re.compile(r"Balances on the device: second (\d+), third (\d+); on the server: second (\d+), third (\d+)")


def balance_mismatches(log):
    """Each time the shop opened, the device's balances and the server's were the same: where in the
    log they were not, and how."""
    return [
        (
            shown.start(),
            "the device held second %s, third %s where the server held second %s, third %s"
            % (shown.group(1, 2) + shown.group(3, 4)),
        )
        for shown in BALANCES.finditer(log)
        if shown.group(1, 2) != shown.group(3, 4)
    ]


def balance_faults(log):
    return [fault for _, fault in balance_mismatches(log)]


# What the server logs when it takes a balance from the device rather than reaching it by the records
# it applied.
TAKEN = re.compile(r"the device spent \d+ without a record")


def taken_fault(line):
    return "the game server took the device's balance: %s (server.log)" % line


# What the server logs of a tower floor's record it ranks: the record the player sent and showed,
# and the score the ranking holds, which must be the same.
RANKED = re.compile(r"tower record (\d+) ranked as (\d+)")


def ranked_faults(text):
    return [
        "the game server ranked the tower record %s as %s (server.log)" % pair
        for pair in RANKED.findall(text)
        if pair[0] != pair[1]
    ]


def server_faults(folder):
    with open(os.path.join(folder, "server.log"), encoding="utf-8") as log:
        text = log.read()
    return [taken_fault(line) for line in TAKEN.findall(text)] + ranked_faults(text)


def text_faults(script, log):
    """The shots whose texts the game did not check: without the check a missing text would pass."""
    checked = set(re.findall(r"The shot (\S+)'s texts checked", log))
    return ["the texts of the shot %s were not checked" % name for name in shots_of(script) if name not in checked]


def push_faults(log, folder):
    """The push registration's token packet reached the loopback push server, which answered it."""
    if not re.search(r"The push token was sent to 127\.0\.0\.1:\d+", log):
        return ["the player told of no push token sent to the loopback push server"]
    packet = os.path.join(folder, "publisher", "push", "packet-0.bin")
    if not os.path.exists(packet) or os.path.getsize(packet) != 304 or open(packet, "rb").read(1) != b"\xff":
        return ["the loopback push server holds no token packet"]
    return []


def status_faults(logs):
    """The players of one team battle must end on the same standing: each log's last status line."""
    last = []
    for log in logs:
        lines = re.findall(r"Battle status: .*", log)
        last.append(lines[-1].strip() if lines else None)
    if len(set(last)) > 1:
        return ["the players' battle-status panels ended apart: %s" % " / ".join(str(line) for line in last)]
    return []


def play(
    program,
    scripts,
    window,
    carrier=None,
    publisher=None,
    server_options=(),
    application=None,
    drop=None,
    second_start=None,
    block_save=None,
    again=False,
):
    """Plays each (script, folder) at once in a player of its own against one game server started on
    the first folder's state (and the publisher's server a description gives), on the application
    folder given or the program's, the server dropped and started again as the (gone, back) texts of
    drop say, a second player started on the first's folder once its log prints the text
    second_start, and the first's save blocked once its log prints the text block_save (again: the
    run of a --restart script); each player's log and faults."""
    server, state = server_of(program), scripts[0][1]
    process, ports = start_server(server, state, server_options)
    server_drop = (
        ServerDrop(drop[0], drop[1], lambda: start_server(server, state, server_options, ports)[0]) if drop else None
    )
    publisher_process, settings = start_publisher(publisher, scripts[0][1], again) if publisher else (None, None)
    deadline = time.monotonic() + PLAYER_SECONDS
    players = []
    try:
        for script, folder in scripts:
            players.append(
                start_player(program, ["--play", script], folder, window, ports, carrier, settings, application)
            )
        if server_drop:
            server_drop.watch(process, players[0][1], players[0][0])
        again = (
            SecondStart(
                second_start, program, scripts[0][1], player_environment(scripts[0][1], ports, carrier, settings)
            )
            if second_start
            else None
        )
        if again:
            again.watch(players[0][1], players[0][0])
        blocker = SaveBlock(block_save, scripts[0][1]) if block_save else None
        if blocker:
            blocker.watch(players[0][1], players[0][0])
        results = [finish_player(player, output, deadline) for player, output in players]
        if again:
            again.stop()
            results[0][1].extend(again.faults)
        if blocker:
            blocker.stop()
            results[0][1].extend(blocker.faults(results[0][0]))
    finally:
        if server_drop:
            server_drop.stop()
        else:
            stop_server(process)
        for server in publisher_process or []:
            server.stdin.close()
            server.wait(timeout=10)
        # Only now: the watchers above read the players' output until they stop.
        for _, output in players:
            output.close()
    if server_drop and not server_drop.dropped:
        results[0][1].append("the log never printed %r, so the game server was not dropped" % drop[0])
    for (script, _), (log, _) in zip(scripts, results):
        print("%s:\n%s" % (os.path.basename(script), log))
    return results


def shot_faults(script, folder, write, shares):
    faults = []
    references = os.path.dirname(os.path.abspath(script))
    for name in shots_of(script):
        shot = os.path.join(folder, name + ".png")
        reference = os.path.join(references, name + ".png")
        if not os.path.exists(shot):
            faults.append("no shot %s" % name)
        elif os.path.exists(reference) and not write:
            print("%s against %s:" % (name, reference))
            if not compare(shot, reference, 8, shares.get(name, SHOT_SHARE)):
                faults.append(
                    "the shot %s is not its picture (%s --write-references draws it again)"
                    % (name, os.path.basename(__file__))
                )
    return faults


def missing_texture_faults(script, folder):
    return magenta_faults(shots_of(script), folder)


def magenta_faults(names, folder):
    """The shots of those names in the folder that show a square of the missing texture's magenta,
    with where it is."""
    faults = []
    for name in names:
        shot = os.path.join(folder, name + ".png")
        if os.path.exists(shot):
            at = missing_texture_at(*read_png_lines(shot))
            if at is not None:
                faults.append("the shot %s shows a missing texture's magenta at %d,%d" % ((name,) + at))
    return faults


def missing_texture_at(width, height, lines, side=MISSING_TEXTURE_SIDE):
    """The top-left pixel of the first square of missing-texture magenta side pixels wide, or None."""
    run = bytes(MISSING_TEXTURE) * side
    for y in range(height - side + 1):
        at = lines[y].find(run)
        while at >= 0:
            if at % 3 == 0 and all(lines[y + d][at : at + len(run)] == run for d in range(1, side)):
                return at // 3, y
            at = lines[y].find(run, at + 1)
    return None


def shown_faults(script, folder):
    """The objects a script's .shows file beside it names, missing from their shots' active objects, and
    those it names after a "!", there."""
    shows = os.path.splitext(script)[0] + ".shows"
    if not os.path.exists(shows):
        return []
    faults = []
    for line in open(shows, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if len(line.split(None, 1)) != 2:
            faults.append("%s: %r names a shot without an object" % (os.path.basename(shows), line))
            continue
        name, wanted = line.split(None, 1)
        listed = os.path.join(folder, name + ".objects")
        shown = open(listed, encoding="utf-8").read().splitlines() if os.path.exists(listed) else []
        if wanted.startswith("!"):
            if not os.path.exists(listed):
                faults.append("the shot %s lists no objects" % name)
            elif wanted[1:] in shown:
                faults.append("the shot %s shows %s" % (name, wanted[1:]))
        elif wanted not in shown:
            faults.append("the shot %s does not show %s" % (name, wanted))
    return faults


def logged_faults(script, log):
    """The texts a script's .logs file beside it names, one a line, that its player's log lacks:
    what the game does between the script's steps, in no order the steps could wait for."""
    wanted = os.path.splitext(script)[0] + ".logs"
    if not os.path.exists(wanted):
        return []
    lines = [line.strip() for line in open(wanted, encoding="utf-8")]
    return [
        "the log does not tell %r" % line for line in lines if line and not line.startswith("#") and line not in log
    ]


def write_references(script, folder):
    references = os.path.dirname(os.path.abspath(script))
    for name in shots_of(script):
        if os.path.exists(os.path.join(references, name + ".png")):
            shutil.copyfile(os.path.join(folder, name + ".png"), os.path.join(references, name + ".png"))
            print("Wrote %s" % os.path.join(references, name + ".png"))


def save_faults(first_log, again_log):
    """The player started again must read the very save record the run before wrote last (if it wrote one)."""
    written = re.findall(r"Saving the record: hash (-?\d+), (\d+) bytes", first_log)
    read = re.search(r"Save record read: (\d+) bytes, hash (-?\d+), recorded (-?\d+)", again_log)
    if not written:
        return []
    faults = []
    if read is None:
        faults.append("the restarted player read no save record")
    elif (read.group(2), read.group(1)) != written[-1] or read.group(2) != read.group(3):
        faults.append(
            "the restarted player read the record of hash %s, %s bytes (recorded %s), not the last one "
            "written, hash %s, %s bytes" % (read.group(2), read.group(1), read.group(3), *written[-1])
        )
    if "A new installation" in again_log:
        faults.append("the restarted player took its folder for a new installation")
    return faults


def restart_faults(program, first_log, again_log, names, folder, players, saves_lost=False):
    """What the restarted player and server do not agree on with the run before (but the save
    record, when the saves were lost)."""
    faults = [] if saves_lost else save_faults(first_log, again_log)
    if not re.search(r"Saving the record: hash", first_log):
        faults.append("the first run wrote no save record")
        if "A new installation" in again_log:
            faults.append("the restarted player took its folder for a new installation")
    devices = server_records(server_of(program), folder)["devices"]
    if len(devices) != players:
        faults.append("the game server holds %d devices, not the %d that played" % (len(devices), players))
    held = [c.get("name") for d in devices.values() for c in d["characters"].values()]
    # A character lives in its save: the server hears of its name at a later login, which lost
    # saves never name.
    for name in [] if saves_lost else names:
        if name not in held:
            faults.append("the game server does not hold the character %s (it holds %s)" % (name, held))
    return faults


# What --damage does to the user folder between the runs, as a person's disk or hand might.
DAMAGES = ("saves", "settings")


def damage_user_folder(folder, what):
    """Damages the first run's saves (the save and its backup, their bytes flipped in place, the
    settings intact) or its settings (no settings file any more); the faults of a folder that has
    none of them to damage."""
    user = os.path.join(folder, "user-data", "Morvask")
    paths = (
        [os.path.join(user, "PlayerSave.dat"), os.path.join(user, "PlayerSave.dat.bak")]
        if what == "saves"
        else [os.path.join(user, "GameSettings.kv")]
    )
    missing = [path for path in paths if not os.path.exists(path)]
    if missing:
        return ["the first run left no %s to damage" % " nor ".join(missing)]
    for path in paths:
        with open(path, "r+b") as file:
            if what == "saves":
                file.seek(5)
                file.write(b"damaged")
            else:
                file.truncate(0)
                file.write(b"\001~|~|~|x\377")
    return []


def held_balances(program, folder):
    """The second and third currency the game server holds for each device, as the log prints them."""
    return [
        (str(d["second_currency"]), str(d["third_currency"]))
        for d in server_records(server_of(program), folder)["devices"].values()
    ]


def damage_faults(what, left, again_log, folder):
    """What the player started again on the damaged folder must do: online with the device's own
    user key (a new one would lose the account), at its first shop visit the server's balances the
    first run left (left: held_balances's), and, for lost saves, both kept aside as they were."""
    faults = []
    if not re.search(r"Account server login: server \d+", again_log):
        faults.append("the player started again on damaged %s did not log in to the account server" % what)
    found = BALANCES.findall(again_log)
    if not found:
        faults.append("the player started again on damaged %s never opened the shop to see the balances" % what)
    elif [found[0][2:]] != left:
        faults.append(
            "the server held %s after the first run, but second %s, third %s after the damaged %s"
            % (left, found[0][2], found[0][3], what)
        )
    if "A new installation" in again_log:
        faults.append("the player started again on damaged %s made a new user key" % what)
    if what == "saves":
        user = os.path.join(folder, "user-data", "Morvask")
        for name in ("PlayerSave.dat.lost", "PlayerSave.dat.bak.lost"):
            if not os.path.exists(os.path.join(user, name)):
                faults.append("the damaged saves were not kept aside: no %s" % name)
    return faults


def main(arguments):
    window = "--window" in arguments
    write = "--write-references" in arguments
    new_week, gift, notices = "--new-week" in arguments, "--gift" in arguments, "--notices" in arguments
    arguments = [
        a for a in arguments if a not in ("--window", "--write-references", "--new-week", "--gift", "--notices")
    ]
    server_options = [] if gift else ["--no-welcome-gift"]
    shares = {}
    while "--share" in arguments[:-1]:
        at = arguments.index("--share")
        name, _, share = arguments[at + 1].partition("=")
        try:
            shares[name] = float(share)
        except ValueError:
            raise SystemExit("--share wants <shot>=<share>, as skill-smash=0.95, not %r" % arguments[at + 1])
        if not 0.0 < shares[name] <= 1.0:
            raise SystemExit("--share wants a share above 0 and at most 1, not %r" % arguments[at + 1])
        arguments = arguments[:at] + arguments[at + 2 :]
    options = {}
    guests = []
    while "--guest" in arguments[:-1]:
        at = arguments.index("--guest")
        guests.append(arguments[at + 1])
        arguments = arguments[:at] + arguments[at + 2 :]
    for option in (
        "--restart",
        "--carrier",
        "--publisher",
        "--without-scene",
        "--drop-server",
        "--second-start",
        "--damage",
        "--block-save",
        "--wave",
        "--notice-file",
    ):
        if option in arguments[:-1]:
            at = arguments.index(option)
            options[option], arguments = arguments[at + 1], arguments[:at] + arguments[at + 2 :]
    if "--wave" in options:
        server_options += ["--wave", os.path.abspath(options["--wave"])]
    if "--notice-file" in options:
        server_options += ["--notices", os.path.abspath(options["--notice-file"])]
    elif not notices:
        server_options += ["--no-notices"]
    again, carrier = options.get("--restart"), options.get("--carrier")
    publisher = options.get("--publisher")
    drop = options.get("--drop-server")
    if drop is not None:
        drop = drop.split("=", 1)
        if len(drop) != 2 or not all(drop):
            raise SystemExit(
                "--drop-server wants <gone>=<back>, two texts of the log, not %r" % options["--drop-server"]
            )
    if len(arguments) != 3:
        raise SystemExit(__doc__)
    damaged = options.get("--damage")
    if damaged is not None and (damaged not in DAMAGES or again is None):
        raise SystemExit("--damage wants one of %s and a --restart script, not %r" % (", ".join(DAMAGES), damaged))
    if "--second-start" in options and not window:
        raise SystemExit("--second-start wants --window: the refusal's dialog is the desktop's")
    program, script, folder = arguments[0], arguments[1], os.path.abspath(arguments[2])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scripts = [(script, folder)]
    application = (
        damaged_installation(program, options["--without-scene"], folder) if "--without-scene" in options else None
    )
    for number, guest in enumerate(guests, 1):
        scripts.append((guest, os.path.join(folder, "guest" if number == 1 else "guest%d" % number)))
        os.makedirs(scripts[-1][1])

    faults = []
    results = play(
        program,
        scripts,
        window,
        carrier,
        publisher,
        server_options,
        application,
        drop,
        options.get("--second-start"),
        options.get("--block-save"),
    )
    for (played, kept_in), (played_log, player_faults) in zip(scripts, results):
        with open(os.path.join(kept_in, "morvask.log"), "w", encoding="utf-8") as kept:
            kept.write(played_log)
        name = os.path.basename(played)
        player_faults += balance_faults(played_log)
        faults += ["%s: %s" % (name, fault) for fault in player_faults] if guests else player_faults
        faults += (
            shot_faults(played, kept_in, write, shares)
            + text_faults(played, played_log)
            + shown_faults(played, kept_in)
            + missing_texture_faults(played, kept_in)
            + logged_faults(played, played_log)
            + opened_faults(played, kept_in)
        )
    if guests:
        faults += status_faults([results[0][0], results[-1][0]])
    log = results[0][0]
    faults += server_faults(folder)
    if publisher is not None:
        faults += push_faults(log, folder)
    if damaged is not None and not faults:
        faults += damage_user_folder(folder, damaged)
        left = held_balances(program, folder)
    if again is not None and not faults:
        [(again_log, again_faults)] = play(
            program,
            [(again, folder)],
            window,
            carrier,
            publisher,
            server_options=server_options + (["--period-ended"] if new_week else []),
            application=application,
            again=True,
        )
        with open(os.path.join(folder, "morvask-again.log"), "w", encoding="utf-8") as kept:
            kept.write(again_log)
        # A lost save takes the device's balances with it until the shop takes the server's over.
        again_balances = balance_faults(again_log)[1:] if damaged == "saves" else balance_faults(again_log)
        faults += (
            again_faults
            + again_balances
            + shot_faults(again, folder, write, shares)
            + text_faults(again, again_log)
            + shown_faults(again, folder)
            + missing_texture_faults(again, folder)
            + logged_faults(again, again_log)
            + opened_faults(again, folder)
        )
        faults += server_faults(folder)
        if not again_faults:
            faults += restart_faults(
                program, log, again_log, typed_names(script)[:1], folder, len(scripts), damaged == "saves"
            )
        if damaged is not None:
            faults += damage_faults(damaged, left, again_log, folder)
    if write and not faults:
        for played, kept_in in scripts:
            write_references(played, kept_in)
        if again is not None:
            write_references(again, folder)
    for fault in faults:
        print("FAILED: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
