"""A search of damaged and random messages against the real game server process, for every message
its conversations and its datagram port handle: records of random field values, and their bytes
flipped, cut short or grown, sent by a client that has logged in on all three conversations and
stands in a started room. A finding is the server failing on a message (a "failed" line in its
log), ending, no longer answering, or leaving a store that does not read back; it is printed with the seed and the round, and the same seed
replays it.

Usage: message_search.py <folder of records_pb2.py> [seconds] [seed]
"""
import os
import random
import select
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "gameserver.py")
sys.path.insert(0, os.path.join(HERE, ".."))
import proof  # noqa: E402
import wire  # noqa: E402

# The record each handled message carries.
REQUESTS = {
    68: "LoginReq",
    70: "ReloginReq",
    12: "ConnectionCheck",
    79: "SessionLoginReq",
    52: "RecordSyncReq",
    36: "ProductListReq",
    34: "ProductBuyReq",
    89: "BuyTowerKeyReq",
    91: "CharacterReportReq",
    93: "OpRecvGiftReq",
    83: "SaveStateReportReq",
    84: "ItemDisposeReq",
    77: "ProfileReq",
    9: "ChatMessage",
    64: "EnchantItemReq",
    66: "ComposeItemReq",
    75: "RankRangeReq",
    81: "RankListReq",
    32: "RoomListReq",
    29: "RoomEnterReq",
    44: "PlayerReady",
    45: "StartSignal",
    47: "TeamSelectReq",
    49: "LeaveRoomReq",
    50: "PlayerEventReq",
    1: "MoveReq",
    5: "PlayerAction",
    6: "PositionSync",
    3: "HitReq",
    41: "RoomBindReq",
    40: "RoomValueReq",
    51: "PlayerFlag",
    8: "TurnReq",
    28: "DropPickup",
}
DATAGRAMS = (41, 1, 3, 5, 6, 8)
NUMBERS = (0, 1, 2, 7, 80, 127, 128, 255, 1000, 65535, 2**31 - 1, 2**31, 2**32 - 1)


class Search:
    def __init__(self, game, rng):
        self.game, self.rng = game, rng

    def value(self, field, depth):
        f, kind = field, field.type
        if kind == f.TYPE_MESSAGE:
            return self.record(field.message_type._concrete_class, depth + 1)
        if kind == f.TYPE_ENUM:
            return self.rng.choice(field.enum_type.values).number
        if kind == f.TYPE_BOOL:
            return self.rng.random() < 0.5
        if kind == f.TYPE_STRING:
            return self.rng.choice(
                [
                    "",
                    "device-1",
                    "x" * self.rng.choice((1, 100, 4000)),
                    "한국어+名前+",
                    "\u0000+1+2",
                    "%d+a+2+0" % self.rng.choice(NUMBERS),
                ]
            )
        if kind in (f.TYPE_FLOAT, f.TYPE_DOUBLE):
            return self.rng.choice((0.0, -1.0, 1e30, float("inf"), float("nan"), self.rng.uniform(-100, 100)))
        signed = kind in (f.TYPE_INT32, f.TYPE_SINT32, f.TYPE_SFIXED32, f.TYPE_INT64, f.TYPE_SINT64, f.TYPE_SFIXED64)
        wide = kind in (f.TYPE_INT64, f.TYPE_UINT64, f.TYPE_SINT64, f.TYPE_FIXED64, f.TYPE_SFIXED64)
        number = self.rng.choice(NUMBERS + (self.rng.getrandbits(64 if wide else 32),))
        number &= (1 << (64 if wide else 32)) - 1
        if signed:
            half = 1 << (63 if wide else 31)
            number = number - 2 * half if number >= half else number
        return number

    def record(self, kind, depth=0):
        record = kind()
        for field in record.DESCRIPTOR.fields:
            if self.rng.random() < 0.25 or (depth > 3 and field.type == field.TYPE_MESSAGE):
                continue
            if field.label == field.LABEL_REPEATED:
                for _ in range(self.rng.choice((0, 1, 2, 5, 25))):
                    if field.type == field.TYPE_MESSAGE:
                        getattr(record, field.name).add().CopyFrom(self.value(field, depth))
                    else:
                        getattr(record, field.name).append(self.value(field, depth))
            elif field.type == field.TYPE_MESSAGE:
                getattr(record, field.name).CopyFrom(self.value(field, depth))
            else:
                setattr(record, field.name, self.value(field, depth))
        return record

    def payload(self, ident):
        data = bytearray(self.record(getattr(self.game, REQUESTS[ident])).SerializePartialToString())
        damage = self.rng.random()
        if damage < 0.2 and data:
            for _ in range(self.rng.randint(1, 4)):
                data[self.rng.randrange(len(data))] ^= 1 << self.rng.randrange(8)
        elif damage < 0.3:
            del data[self.rng.randrange(len(data) + 1) :]
        elif damage < 0.4:
            at = self.rng.randrange(len(data) + 1)
            data[at:at] = bytes(self.rng.getrandbits(8) for _ in range(self.rng.randint(1, 8)))
        return bytes(data[: wire.LENGTH_MASK - wire.HEADER])


class Client:
    """A connection of the search, answering for itself whether the server still answers."""

    def __init__(self, port):
        # Long enough for a loaded machine: a server that stopped answering never answers.
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.sequence = 0

    def send(self, ident, payload, room=0, drain=True):
        self.sock.sendall(wire.frame(ident, payload, self.sequence, room))
        self.sequence += 1
        # What came meanwhile is read, so that its answers never pile up on the server.
        while drain and select.select([self.sock], [], [], 0)[0]:
            if not self.sock.recv(65536):
                raise ConnectionError("the server ended the connection")

    def until(self, ident):
        while True:
            packet = wire.read_packet(self.sock)
            if packet is None:
                raise ConnectionError("the server ended the connection")
            if packet[0] == ident:
                return packet[2]


def handled(game):
    """Every message the server's conversations handle, by conversation."""
    import gameserver

    return gameserver.Server(game, None, []).conversations()


def start(records, folder):
    log = open(os.path.join(folder, "server.log"), "w+", encoding="utf-8")
    process = subprocess.Popen(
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
            "--seed",
            "1",
        ],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=log,
        text=True,
    )
    words = process.stdout.readline().split()
    if not words or words[0] != "ports":
        raise SystemExit("FAILED: the game server did not start")
    return process, [int(w) for w in words[1:]], log


def sign_in(game, ports):
    """The three conversations of one logged-in player in a started room, and its datagram port. A
    request whose answer is awaited drains nothing: the answer may be there at once."""
    login, play, account = (Client(port) for port in ports)
    login.send(
        68,
        game.LoginReq(LoginName="searcher", Field3="device-s", DataVersion=1).SerializePartialToString(),
        drain=False,
    )
    answer = game.LoginAns()
    answer.ParseFromString(login.until(69))
    play.send(
        70,
        game.ReloginReq(LoginName="searcher", AccountKey=answer.AccountKey, DataVersion=1).SerializePartialToString(),
        drain=False,
    )
    entered = game.LoginAns()
    entered.ParseFromString(play.until(69))
    account.send(
        79,
        game.SessionLoginReq(
            DeviceId="device-s",
            CharacterName="S",
            CharacterNumber=1,
            CharacterKind=1,
            Field5=True,
            Language=2,
            Field8=1,
            Proof=proof.session_proof("searcher", "device-s", int(time.time() * 1000)),
        ).SerializePartialToString(),
        drain=False,
    )
    account.until(80)
    play.send(
        29,
        game.RoomEnterReq(ConnectionNo=entered.ConnectionNumber, Mode=0, QuickEntry=False).SerializePartialToString(),
        drain=False,
    )
    room = game.RoomEnterAns()
    room.ParseFromString(play.until(16))
    play.send(45, game.StartSignal(ActorId=0, Start=False).SerializePartialToString(), drain=False)
    play.send(50, game.PlayerEventReq(ActorId=0).SerializePartialToString(), drain=False)
    return {0: login, 1: play, 2: account}, room.DatagramPort, entered.ConnectionNumber


def search(records, seconds, seed):
    sys.path.insert(0, records)
    import records_pb2 as game

    conversations = handled(game)
    missing = sorted(i for c in conversations for i in c if i not in REQUESTS)
    if missing:
        raise SystemExit("FAILED: no record to search with for the messages %s" % missing)
    rng = random.Random(seed)
    finder = Search(game, rng)
    folder = tempfile.mkdtemp()
    process, ports, log = start(records, folder)
    sent = {}
    rounds = 0
    try:
        clients, datagram_port, _ = sign_in(game, ports)
        channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            rounds += 1
            if rng.random() < 0.15:
                ident = rng.choice(DATAGRAMS)
                channel.sendto(
                    wire.frame(ident, finder.payload(ident), rounds, rng.choice((0, 12)), True),
                    ("127.0.0.1", datagram_port),
                )
                sent[("datagram", ident)] = sent.get(("datagram", ident), 0) + 1
            else:
                port = rng.randrange(3)
                ident = rng.choice(sorted(conversations[port]))
                sent[(port, ident)] = sent.get((port, ident), 0) + 1
                try:
                    clients[port].send(ident, finder.payload(ident), rng.choice((0, 12)))
                except ConnectionError:
                    # A refused login ends its connection: the player signs in again.
                    for client in clients.values():
                        client.sock.close()
                    clients, datagram_port, _ = sign_in(game, ports)
            if rounds % 40 == 0:
                # Still answering, on each conversation; a connection the server ended is opened again.
                try:
                    clients[1].send(12, game.ConnectionCheck(ConnectionNo=1).SerializePartialToString(), drain=False)
                    clients[1].until(12)
                    clients[2].send(
                        36, game.ProductListReq(CharacterKind=1, Language=2).SerializePartialToString(), drain=False
                    )
                    clients[2].until(37)
                except socket.timeout:
                    return finding(seed, rounds, "the server no longer answers", log)
                except (ConnectionError, OSError):
                    for client in clients.values():
                        client.sock.close()
                    clients, datagram_port, _ = sign_in(game, ports)
            if process.poll() is not None:
                return finding(seed, rounds, "the server ended with %s" % process.returncode, log)
            log.seek(0)
            if " failed: " in log.read():
                return finding(seed, rounds, "the server failed on a message", log)
    except (ConnectionError, OSError) as error:
        return finding(seed, rounds, "the server stopped answering: %s" % error, log)
    finally:
        process.kill()
        process.wait()
    # Whatever the messages stored, the store still reads back as the server's own.
    dumped = subprocess.run(
        [sys.executable, SERVER, "--state", os.path.join(folder, "state.db"), "--dump"],
        capture_output=True,
        text=True,
        timeout=60,
    )
    if dumped.returncode != 0:
        print("FINDING (seed %d): the store the search left does not read back: %s" % (seed, dumped.stderr))
        return 1
    every = [(p, i) for p, c in enumerate(conversations) for i in c] + [("datagram", i) for i in DATAGRAMS]
    unsent = [key for key in every if not sent.get(key)]
    if unsent:
        print("FAILED: %d rounds did not reach %s" % (rounds, unsent))
        return 1
    print("%d rounds of seed %d over %d handlers: no finding" % (rounds, seed, len(every)))
    return 0


def finding(seed, rounds, what, log):
    log.seek(0)
    print("FINDING (seed %d, round %d): %s\n%s" % (seed, rounds, what, log.read()[-4000:]))
    return 1


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    sys.exit(
        search(
            sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 20, int(sys.argv[3]) if len(sys.argv) > 3 else 1
        )
    )
