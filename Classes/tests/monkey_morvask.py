"""Plays the packed game from a new installation as a careless person would: the player's monkey
(morvask --monkey SEED) gives random input from the seed, and this runner does what it asks of the
server's side and checks, all along, what must hold whatever a person does.

Usage: monkey_morvask.py [--window] [--moves [FIRST-]LAST | --seconds S] [--lead <script.play>[:LINE|:SHOT][,...] [--new-week]]
                         [--guest-lead <script.play>[:LINE|:SHOT]] <morvask> <seed> <folder>

The player runs headless, or with --window in a window under a virtual X server, against the game
server the build gathers beside it (play_morvask.py's), with its user data, shots and log in <folder>.
--lead plays a script first (up to its line LINE, a step, or its shot SHOT; scripts joined by commas one
after the other), from the new installation, and the monkey takes over where it ends; with --new-week the game server is
restarted then with the rankings' week over, as at the weekly reset, so that the monkey meets the
rewards of the standing the lead reached.
--guest-lead plays a script in a second player beside the lead (a new installation of its own, its
log and shots in <folder>/guest), which then stays where it ended until the run ends: the other
member of a room. The monkey's moves are numbered from 1, or from FIRST, which goes on as a run of
the seed would after move FIRST - 1 (a lead that brings the screen the run had then reaches a far
move quickly), and are drawn from the seed and the move's number alone; each is logged ("Monkey move
N of seed S: ..."), and <folder>/monkey.play holds them all as a play script that gives the same
input again (--seconds ends the run at its time). When the monkey asks for it
the runner kills the game server and starts it again on the same ports and state (as at the weekly
maintenance, with the rankings' week over), or brings a guest player into a room of the server
and takes it out again.

A failure names the move and the seed:
- the monkey's own: a modal dialog that stays up through taps on its controls, no way back home;
- an error or exception the game logs, which covers a text of a key without one on a shot (the monkey
  takes one at each new screen or dialog) and a texture the game misses; the game server connection lost, told as an
  error or not, is allowed only within RESTART_MOVES moves of the monkey's own restart of the server;
- a traceback, an exception or a failed request in the game server's log;
- a shot of the monkey's showing a square of the missing texture's magenta;
- a battle started without its monsters or the player's character;
- no frame for HANG_SECONDS (a hang), or the player ending otherwise than by its own quit (after a
  quit the runner starts it again on the same folder, from the next move, and it must read the very
  save record the run before wrote last);
- the device's and the server's balances apart when the shop opens, or the server taking the
  device's balance.
"""
import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_morvask import (
    TAKEN,
    balance_mismatches,
    magenta_faults,
    save_faults,
    server_of,  # noqa: E402
    start_player,
    start_server,
    stop_server,
    taken_fault,
)

# A player that shows no frame for this long has hung.
HANG_SECONDS = 25
# What a run may take beyond its moves' own time before it counts as a hang as a whole.
RUN_SLACK_SECONDS = 120
# What the player tells of a game server connection lost, as an error or not.
LOST = re.compile(
    r"Game server (silent|lost|closed|unreachable|connection lost)|connection (closed|lost|refused)", re.I
)
# The moves after the monkey had the game server killed within which the player may find it gone:
# its watch on the server's silence takes 20 s, a few moves.
RESTART_MOVES = 15
RESTARTED = "the game server restarted"
# The game server's lines that tell of a fault of its own: a traceback, an exception's line, a request
# it failed on or did not know.
SERVER_FAULT = re.compile(
    r"^(?:.*Traceback \(most recent call last\):?|.*Exception in thread.*|\w*(?:Error|Exception): .*|"
    r"gameserver: .* failed: .*|gameserver: message \d+ not handled|gameserver: .* cannot be read: .*)$",
    re.M,
)
# What a battle without its monsters or the player's character logs.
UNPEOPLED = re.compile(
    r"has no resource name: its prefabs must be given in the scene|No monster prefab for race|"
    r"No (?:local )?character prefab for race|No model prefab in the resources|"
    r"The stage result has no local player"
)
# What the game warns of when the player's character is missing, and what that means.
UNPEOPLED_WARNINGS = [
    (re.compile(r"No model prefab in the resources: .*"), "the game lost the prefab of the player's character"),
    (
        re.compile(r"The battle of stage \S+ starts without the player's character"),
        "a battle started without the player's character",
    ),
]
MOVE = re.compile(r"^Monkey move (\d+) of seed (\d+): (.*)$", re.M)
# The game's own lines begin with the time of day, which a failure's message leaves out.
HEARD = re.compile(r"^The monkey heard an? (error|exception) at move (\d+): (?:\[\d{8} [\d:]{8}\] )?(.*)$", re.M)
FAILED = re.compile(r"^The monkey failed at move (\d+) of seed (\d+): (.*)$", re.M)
ASKED = re.compile(r"^The monkey asks for (.*)$", re.M)
# The shots the monkey takes, named after their move.
SHOT = re.compile(r"The shot (monkey-(\d+))'s texts checked")
PAUSE = re.compile(r"^Monkey move \d+ of seed \d+: a pause of (\d+) s$", re.M)
FRAMES = re.compile(r"^(\d+(?:\.\d+)?) frames per second$", re.M)


class Server:
    """The game server of the run, started again on the same ports and state when asked."""

    def __init__(self, program, folder):
        self.program, self.folder = program, folder
        self.process, self.ports = start_server(server_of(program), folder, ["--no-welcome-gift", "--no-notices"])
        self.log = ServerLog(folder)

    def restart(self):
        """Killed and started again, as after the weekly maintenance: with the rankings' period over."""
        self.process.kill()
        self.process.wait()
        login, game, account = self.ports.split(",")
        self.process, ports = start_server(
            server_of(self.program),
            self.folder,
            [
                "--no-welcome-gift",
                "--no-notices",
                "--period-ended",
                "--login-port",
                login,
                "--game-port",
                game,
                "--account-port",
                account,
            ],
        )
        if ports != self.ports:
            raise SystemExit("FAILED: the game server came back on %s, not %s" % (ports, self.ports))

    def stop(self):
        stop_server(self.process)


class ServerLog:
    """The game server's log as it grows, across its restarts: the balances it took from the device,
    each with the move the player had reached when it told of it (the log tells no time)."""

    def __init__(self, folder):
        self.path, self.read, self.taken, self.faults = os.path.join(folder, "server.log"), 0, [], []

    def read_on(self, move):
        with open(self.path, "rb") as log:
            log.seek(self.read)
            new = log.read()
        # Only whole lines: the rest is read next time.
        new = new[: new.rfind(b"\n") + 1]
        self.read += len(new)
        text = new.decode("utf-8", "replace")
        self.taken += [(move, line) for line in TAKEN.findall(text)]
        self.faults += [(move, fault.group(0).strip()) for fault in SERVER_FAULT.finditer(text)]


class Guest:
    """A second player of the game server, speaking its protocol: logs in, enters a room (the host's,
    if it opened one, or one of its own that the host's room list shows) and leaves it."""

    def __init__(self, program):
        sys.path.insert(0, os.path.dirname(server_of(program)))
        import records_pb2
        import wire

        self.game, self.wire = records_pb2, wire
        self.sock, self.sequence, self.joins = None, 0, 0

    def ask(self, ident, record, answer):
        self.sock.sendall(self.wire.frame(ident, record.SerializePartialToString(), self.sequence))
        self.sequence += 1
        while True:
            got, _, payload = self.wire.read_packet(self.sock)
            if got == answer:
                return payload

    def join(self, ports):
        self.leave()
        self.joins += 1
        login_port, game_port = (int(p) for p in ports.split(",")[:2])
        name = "guest%d" % self.joins
        game = self.game
        try:
            with socket.create_connection(("127.0.0.1", login_port), timeout=5) as login:
                login.sendall(
                    self.wire.frame(
                        68,
                        game.LoginReq(
                            LoginName=name, Field3="device-" + name, DataVersion=1
                        ).SerializePartialToString(),
                        0,
                    )
                )
                answer = game.LoginAns()
                answer.ParseFromString(self.wire.read_packet(login)[2])
            self.sock, self.sequence = socket.create_connection(("127.0.0.1", game_port), timeout=5), 0
            entered = game.LoginAns()
            entered.ParseFromString(
                self.ask(70, game.ReloginReq(LoginName=name, AccountKey=answer.AccountKey, DataVersion=1), 69)
            )
            player = game.PlayerInfo(
                User=game.UserInfo(UserNo=0, Name=name, CharacterKind=1, Field4=7, Exp=0, Field6=1, Language=2),
                Actor=game.ActorInfo(Field1=100, Field2=50, Field3=0),
            )
            for quick in (True, False):
                room = game.RoomEnterAns()
                room.ParseFromString(
                    self.ask(
                        29,
                        game.RoomEnterReq(
                            ConnectionNo=entered.ConnectionNumber, RoomNo=0, Player=player, Mode=2, QuickEntry=quick
                        ),
                        16,
                    )
                )
                if not room.NoRoom:
                    return "the guest %s is in room %d" % (name, room.RoomNo)
            return "the guest %s found no room" % name
        except (OSError, TypeError) as error:
            self.leave()
            return "the guest %s could not join: %s" % (name, error)

    def leave(self):
        if self.sock is None:
            return "no guest to leave"
        try:
            self.sock.sendall(
                self.wire.frame(49, self.game.LeaveRoomReq(ActorId=0).SerializePartialToString(), self.sequence)
            )
        except OSError:
            pass
        self.sock.close()
        self.sock = None
        return "the guest left"


def move_at(log, at, since=0):
    """The monkey's move of the log's text at that place (0 before the first, or before `since`)."""
    moves = [m for m in MOVE.finditer(log, since) if m.start() <= at]
    return int(moves[-1].group(1)) if moves else 0


def watch(process, output, server, guest, limit, deadline, new_week):
    """The player's log as it ends, doing what the monkey asks meanwhile: its status, "a hang" when it
    showed no frame for a while or outlived the limit, or None when the deadline ended it."""
    read, log, last_frame, move = 0, "", time.monotonic(), 0
    while True:
        try:
            status = process.wait(timeout=0.25)
        except subprocess.TimeoutExpired:
            status = None
        chunk = os.pread(output.fileno(), 1 << 20, read)
        read += len(chunk)
        new = chunk.decode("utf-8", "replace")
        log += new
        if new_week and MOVE.search(log):
            new_week = False
            server.restart()
            print("Runner: the lead ended; the game server was restarted with the rankings' week over", flush=True)
        for asked in ASKED.finditer(new):
            what = asked.group(1)
            if what.startswith("the game server"):
                server.restart()
                note = "the game server was restarted"
            elif what.startswith("a guest"):
                note = guest.join(server.ports)
            else:
                note = guest.leave()
            print("Runner: %s" % note, flush=True)
        if any(float(f.group(1)) > 0 for f in FRAMES.finditer(new)):
            last_frame = time.monotonic()
        # A paused application shows no frames, by design.
        for pause in PAUSE.finditer(new):
            last_frame = max(last_frame, time.monotonic() + int(pause.group(1)))
        # The move reached, from what came since the last poll (and the line it may have cut).
        move = move_at(log, len(log), max(0, len(log) - len(new) - 256)) or move
        server.log.read_on(move)
        if status is not None:
            return log, status
        now = time.monotonic()
        if now - last_frame > HANG_SECONDS or now > limit or (deadline is not None and now > deadline):
            process.kill()
            process.wait()
            log += os.pread(output.fileno(), 1 << 24, read).decode("utf-8", "replace")
            return (
                log,
                None if deadline is not None and now > deadline and now - last_frame <= HANG_SECONDS else "a hang",
            )


def lead(option, folder):
    """The scripts an option names, each up to the step it gives (its line's number, or the name of its
    shot), one after the other, written into the folder as one."""
    lines = []
    for part in option.split(","):
        script, _, end = part.partition(":")
        steps = open(script, encoding="utf-8").read().splitlines()
        if end:
            steps = steps[: lead_end(steps, end, part)]
        lines += steps
    path = os.path.join(folder, "lead.play")
    with open(path, "w", encoding="utf-8") as kept:
        kept.write("\n".join(lines) + "\n")
    return path


def lead_end(steps, end, part):
    """The number of the script's line a lead ends on: a step's own, or its shot's of that name. A line
    that drifted onto a comment or a blank as the script grew would end the lead quietly elsewhere."""
    if not end.isdigit():
        shots = [number for number, step in enumerate(steps, 1) if step.split() == ["shot", end]]
        if len(shots) != 1:
            raise SystemExit("FAILED: the lead %s names no shot of its script once" % part)
        return shots[0]
    last = int(end)
    if not 1 <= last <= len(steps) or not steps[last - 1].strip() or steps[last - 1].lstrip().startswith("#"):
        raise SystemExit("FAILED: the lead %s does not end on a step of its script" % part)
    return last


def restarted(log, move, restarts):
    """The monkey had the game server killed (or the runner, at one of the moves restarts names) at
    most RESTART_MOVES moves before that move."""
    asked = [int(m.group(1)) for m in MOVE.finditer(log) if m.group(3) == RESTARTED]
    return any(0 <= move - at <= RESTART_MOVES for at in asked + list(restarts))


def log_faults(log, seed, folder, restarts=()):
    """What a player's log, and the shots it tells of in its folder, show that must never be, each named
    by its move and the seed; restarts names the moves at which the runner restarted the game server
    on its own (a new week's)."""
    faults = ["move %s of seed %s: %s" % failed.group(1, 2, 3) for failed in FAILED.finditer(log)]
    for heard in HEARD.finditer(log):
        text = heard.group(3)
        if UNPEOPLED.search(text):
            faults.append(
                "move %s of seed %s: the game lost the prefabs of the battles' monsters or characters (%s)"
                % (heard.group(2), seed, text)
            )
        elif not (LOST.search(text) and restarted(log, int(heard.group(2)), restarts)):
            faults.append(
                "move %s of seed %s: the game logged an %s: %s" % (heard.group(2), seed, heard.group(1), text)
            )
    # A connection lost that the monkey did not cause, told as an error or not.
    for lost in re.finditer(r"^(?:\[\d{8} [\d:]{8}\] )?(Game server connection lost)$", log, re.M):
        move = move_at(log, lost.start())
        if not restarted(log, move, restarts):
            faults.append(
                "move %d of seed %s: the game server connection was lost without the monkey's restart (%s)"
                % (move, seed, lost.group(1))
            )
    for warning, meaning in UNPEOPLED_WARNINGS:
        faults += [
            "move %d of seed %s: %s (%s)" % (move_at(log, warned.start()), seed, meaning, warned.group(0))
            for warned in warning.finditer(log)
        ]
    for at, fault in balance_mismatches(log):
        faults.append("move %d of seed %s: when the shop opened, %s" % (move_at(log, at), seed, fault))
    for shot in SHOT.finditer(log):
        faults += [
            "move %s of seed %s: %s" % (shot.group(2), seed, fault) for fault in magenta_faults([shot.group(1)], folder)
        ]
    return faults


def main(arguments):
    flags = {flag: flag in arguments for flag in ("--window", "--new-week")}
    arguments = [a for a in arguments if a not in flags]
    options = {}
    for option in ("--moves", "--seconds", "--lead", "--guest-lead"):
        if option in arguments[:-1]:
            at = arguments.index(option)
            options[option], arguments = arguments[at + 1], arguments[:at] + arguments[at + 2 :]
    window = re.fullmatch(r"(?:(\d+)-)?(\d+)", options.get("--moves", "1"))
    if (
        len(arguments) != 3
        or not arguments[1].isdigit()
        or ("--moves" in options) == ("--seconds" in options)
        or window is None
        or not 1 <= int(window.group(1) or 1) <= int(window.group(2))
    ):
        raise SystemExit(__doc__)
    program, seed, folder = arguments[0], int(arguments[1]), os.path.abspath(arguments[2])
    moves = int(window.group(2)) if "--moves" in options else None
    seconds = float(options["--seconds"]) if "--seconds" in options else None
    subprocess.run(["rm", "-rf", folder], check=True)
    os.makedirs(folder)
    if "--lead" in options:
        options["--lead"] = lead(options["--lead"], folder)
    guest_player = None
    if "--guest-lead" in options:
        os.makedirs(os.path.join(folder, "guest"))
        guest_lead = lead(options["--guest-lead"], os.path.join(folder, "guest"))
        with open(guest_lead, "a", encoding="utf-8") as kept:
            kept.write("# Where the lead ended, until the run ends.\nwait 100000\n")
    print("The monkey plays seed %d in %s (monkey.play there replays its input)" % (seed, folder), flush=True)
    server, guest = Server(program, folder), Guest(program)
    started = time.monotonic()
    faults, logs, first = [], [], int(window.group(1) or 1)
    try:
        while not faults:
            # Without a number of moves the deadline ends the run.
            last_move = moves if moves is not None else 2**31 - 1
            play = ["--monkey", str(seed), "--monkey-moves", "%d-%d" % (first, last_move)]
            deadline = None if seconds is None else started + seconds
            limit = (
                time.monotonic() + (moves - first + 1) * 3 + RUN_SLACK_SECONDS
                if moves is not None
                else deadline + RUN_SLACK_SECONDS
            )
            if "--lead" in options and not logs:
                play += ["--play", options["--lead"]]
            if "--guest-lead" in options and not logs:
                guest_player = start_player(
                    program,
                    ["--play", guest_lead],
                    os.path.join(folder, "guest"),
                    flags["--window"],
                    server.ports,
                    None,
                    None,
                )
            process, output = start_player(program, play, folder, flags["--window"], server.ports, None, None)
            log, status = watch(process, output, server, guest, limit, deadline, flags["--new-week"] and not logs)
            output.close()
            logs.append(log)
            with open(os.path.join(folder, "morvask-%d.log" % len(logs)), "w", encoding="utf-8") as kept:
                kept.write(log)
            faults += log_faults(log, seed, folder, [first] if flags["--new-week"] and len(logs) == 1 else [])
            if len(logs) > 1:
                faults += ["move %d of seed %d: %s" % (first, seed, fault) for fault in save_faults(logs[-2], log)]
            last = max([int(m.group(1)) for m in MOVE.finditer(log)] or [first - 1])
            if status == "a hang":
                faults.append("move %d of seed %d: no frame for %d s (a hang)" % (last, seed, HANG_SECONDS))
            elif status is None or "The play script ended" in log or FAILED.search(log):
                break
            elif status != 0 or "The play script failed" in log:
                failure = re.search(r"The play script failed at .*", log)
                faults.append(
                    "move %d of seed %d: the player ended with %s%s"
                    % (last, seed, status, " (%s)" % failure.group(0) if failure else "")
                )
            else:
                print("Runner: the game quit after move %d; it starts again on its folder" % last, flush=True)
                first = last + 1
    finally:
        guest.leave()
        if guest_player is not None:
            guest_player[0].kill()
            guest_player[0].wait()
            guest_player[1].seek(0)
            guest_log = guest_player[1].read()
            with open(os.path.join(folder, "guest", "morvask.log"), "w", encoding="utf-8") as kept:
                kept.write(guest_log)
            faults += [
                "the guest player: " + fault for fault in log_faults(guest_log, seed, os.path.join(folder, "guest"))
            ]
        server.stop()
        server.log.read_on(max([int(m.group(1)) for log in logs for m in MOVE.finditer(log)] or [0]))
    faults += ["move %d of seed %d: %s" % (move, seed, taken_fault(line)) for move, line in server.log.taken]
    faults += [
        "move %d of seed %d: the game server logged %r (server.log)" % (move, seed, line)
        for move, line in server.log.faults
    ]
    # One line for each kind of failure, at its first move.
    seen = set()
    faults = [
        f for f in faults if not (re.sub(r"^move \d+ of ", "", f) in seen or seen.add(re.sub(r"^move \d+ of ", "", f)))
    ]
    for name, log in ((os.path.join(folder, "morvask-%d.log" % n), log) for n, log in enumerate(logs, 1)):
        print("%s: %d moves" % (name, len(MOVE.findall(log))))
    for fault in faults:
        print("FAILED: " + fault)
    if not faults:
        print("The monkey's seed %d passed" % seed)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
