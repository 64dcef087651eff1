"""The game server under load on loopback, beside a minimal asyncio echo of the same framing that
answers the very same requests: 200 clients each log in, open the shop, claim a gift, buy, ask for
a tower key and fight a room's wave, and the requests a second and the 99th-percentile latency of
the answered requests are printed for both, then the server's as shares of the echo's. The count of
requests is fixed and a run is bounded in time.

Usage: load.py <folder of records_pb2.py> [clients]
"""
import asyncio
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "gameserver.py")
sys.path.insert(0, os.path.join(HERE, ".."))
import proof  # noqa: E402
import wire  # noqa: E402

LOGIN, GAME, ACCOUNT = range(3)
ROUNDS = 5
SECONDS = 240


def requests(game, user):
    """(port, identifier, record, answer identifier or None) of one client, in order."""
    device = "bench-" + user
    player = game.PlayerInfo(
        User=game.UserInfo(UserNo=0, Name=user, CharacterKind=1, Field4=7, Exp=0, Field6=1, Language=2),
        Actor=game.ActorInfo(Field1=500, Field2=50, Field3=0),
    )
    steps = [
        (LOGIN, 68, game.LoginReq(LoginName=user, Field3=device, DataVersion=1), 69),
        (GAME, 70, None, 69),
        (
            ACCOUNT,
            79,
            game.SessionLoginReq(
                DeviceId=device,
                CharacterName=user,
                CharacterNumber=1,
                CharacterKind=1,
                Field5=True,
                Language=2,
                Field8=1,
                Proof=proof.session_proof(user, device, int(time.time() * 1000)),
            ),
            80,
        ),
        (ACCOUNT, 93, game.OpRecvGiftReq(GiftId=1), 94),
    ]
    for _ in range(ROUNDS):
        steps += [
            (ACCOUNT, 36, game.ProductListReq(CharacterKind=1, Language=2), 37),
            (
                ACCOUNT,
                34,
                game.ProductBuyReq(DeviceId=device, ProductId=2001, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
            ),
            (ACCOUNT, 89, game.BuyTowerKeyReq(Price=6), 90),
            (GAME, 12, game.ConnectionCheck(ConnectionNo=0), 12),
        ]
    # A room of its own, its wave met where it stands and struck; the connection check after the
    # blows is answered once they are decided.
    steps += [
        (GAME, 29, game.RoomEnterReq(ConnectionNo=0, Player=player, Mode=0, QuickEntry=False), 16),
        (GAME, 44, game.PlayerReady(ActorId=0, Ready=True), None),
        (GAME, 45, game.StartSignal(ActorId=0, Start=False), 46),
        (GAME, 50, game.PlayerEventReq(ActorId=0), None),
        (GAME, 1, game.MoveReq(ActorId=0, To=game.Point(X=0, Z=100)), None),
    ]
    for _ in range(ROUNDS):
        steps += [
            (
                GAME,
                3,
                game.HitReq(
                    AttackerId=0,
                    SkillId=0,
                    StepIndex=0,
                    HitIndex=0,
                    IsLast=True,
                    Targets=[game.HitTarget(TargetId=t, Angle=0, Field3=False) for t in (80, 81, 82)],
                ),
                None,
            ),
            (GAME, 12, game.ConnectionCheck(ConnectionNo=0), 12),
        ]
    steps.append((GAME, 49, game.LeaveRoomReq(ActorId=0), None))
    return steps


class Stream:
    def __init__(self, reader, writer):
        self.reader, self.writer, self.sequence = reader, writer, 0

    def send(self, ident, payload):
        self.writer.write(wire.frame(ident, payload, self.sequence))
        self.sequence += 1

    async def until(self, ident):
        """The payload of the next packet of that identifier, past the others."""
        while True:
            header = await self.reader.readexactly(wire.HEADER)
            length, _, _, got, _, _, _ = wire.parse_header(header)
            payload = await self.reader.readexactly(length - wire.HEADER)
            if got == ident:
                return payload


async def client(game, ports, user, latencies):
    streams = {}
    for port in (LOGIN, GAME, ACCOUNT):
        streams[port] = Stream(*await asyncio.open_connection("127.0.0.1", ports[port]))
    key = 0
    for port, ident, record, answer in requests(game, user):
        if record is None:
            record = game.ReloginReq(LoginName=user, AccountKey=key, DataVersion=1)
        started = time.perf_counter()
        streams[port].send(ident, record.SerializePartialToString())
        if answer is None:
            continue
        payload = await streams[port].until(answer)
        latencies.append(time.perf_counter() - started)
        if ident == 68:
            login = game.LoginAns()
            login.ParseFromString(payload)
            key = login.AccountKey
    for stream in streams.values():
        stream.writer.close()


async def load(game, ports, clients):
    latencies = []
    started = time.perf_counter()
    await asyncio.wait_for(
        asyncio.gather(*(client(game, ports, "user%03d" % n, latencies) for n in range(clients))), SECONDS
    )
    elapsed = time.perf_counter() - started
    latencies.sort()
    return len(latencies) / elapsed, latencies[int(len(latencies) * 0.99)] * 1000, len(latencies)


async def echo(answered, ready):
    """The reference: every request of the load that the server answers is answered with its own
    payload, on three ports, framed as the server frames."""

    async def serve(reader, writer):
        stream = Stream(reader, writer)
        try:
            while True:
                header = await reader.readexactly(wire.HEADER)
                length, _, _, ident, _, _, _ = wire.parse_header(header)
                payload = await reader.readexactly(length - wire.HEADER)
                if ident in answered:
                    stream.send(answered[ident], payload)
        except (asyncio.IncompleteReadError, ConnectionError):
            writer.close()

    servers = [await asyncio.start_server(serve, "127.0.0.1", 0) for _ in range(3)]
    ready.set_result([s.sockets[0].getsockname()[1] for s in servers])
    await asyncio.Event().wait()


def echo_main(answered):
    """Runs the echo in a process of its own, as the server runs in one."""

    async def run():
        ready = asyncio.get_running_loop().create_future()
        task = asyncio.ensure_future(echo(answered, ready))
        print("ports %d %d %d" % tuple(await ready), flush=True)
        await task

    asyncio.run(run())


def start(command):
    process = subprocess.Popen(
        command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True
    )
    words = process.stdout.readline().split()
    if not words or words[0] != "ports":
        raise SystemExit("%s did not start" % command[1])
    return process, [int(w) for w in words[1:]]


def main(arguments):
    if not arguments:
        raise SystemExit(__doc__)
    records, clients = arguments[0], int(arguments[1]) if len(arguments) > 1 else 200
    sys.path.insert(0, records)
    import records_pb2 as game

    answered = {ident: answer for _, ident, _, answer in requests(game, "x") if answer is not None}
    folder = tempfile.mkdtemp()
    runs = [
        (
            "game server",
            [
                sys.executable,
                SERVER,
                "--state",
                os.path.join(folder, "state.db"),
                "--records",
                records,
                "--login-port",
                "0",
                "--game-port",
                "0",
                "--account-port",
                "0",
                "--new-devices",
                str(clients),
            ],
        ),
        ("asyncio echo", [sys.executable, os.path.abspath(__file__), "--echo", json.dumps(answered)]),
    ]
    figures = []
    for name, command in runs:
        process, ports = start(command)
        try:
            rate, p99, count = asyncio.run(load(game, ports, clients))
        finally:
            process.kill()
            process.wait()
        figures.append((rate, p99))
        print(
            "%-13s %d clients, %d answered requests: %8.0f requests/s, p99 %7.1f ms" % (name, clients, count, rate, p99)
        )
    (rate, p99), (echo_rate, echo_p99) = figures
    print(
        "game server beside the echo: %.2f of its requests a second (1/%.1f), %.2f times its p99"
        % (rate / echo_rate, echo_rate / rate, p99 / echo_p99)
    )


if __name__ == "__main__":
    if sys.argv[1:2] == ["--echo"]:
        echo_main({int(k): v for k, v in json.loads(sys.argv[2]).items()})
    else:
        main(sys.argv[1:])
