"""A loopback server for the client's conversation tests: it plays the game server and the account
server on 127.0.0.1, checks every header the client sends (length, flags, sequence, hash), decodes
each payload with Google's protobuf, and answers as its control lines tell it.

Usage: peer.py <folder holding records_pb2.py>. The first line it prints is "ports <tcp> <udp>".
Control lines on stdin and event lines on stdout are JSON objects, one a line.

Commands ("cmd"):
  on      {"id", "reply": [message...], "times"}: answer each packet of that id (times: how many; 0 = always)
  send    message: {"id", "type", "record", "room", "sequence", "channel": "stream"|"datagram", "conn"}
  raw     {"hex", "conn"}: bytes on the stream as they are
  rawdgram {"hex", "foreign"}: bytes as a datagram to the client's channel, from another port when foreign
  half    message: the first half of the packet, then the connection is closed
  close   {"conn"}: close the stream connection
  quit
Events ("event"): ready, accepted {conn}, recv {conn, channel, id, sequence, room, flags, record},
bad {conn, channel, reason}, closed {conn}.
"""
import binascii
import json
import socket
import struct
import sys
import threading

sys.path.insert(0, sys.argv[1])
import records_pb2 as game  # noqa: E402
from google.protobuf import json_format  # noqa: E402

# The framing is the game server's own (wire.py, copied beside this script).
from wire import DATAGRAM_FLAG, HEADER, LENGTH_MASK, RESERVED_FLAG, payload_hash  # noqa: E402

# Which record travels under each identifier that the tests use, either way.
CLASSES = {
    1: "MoveReq",
    2: "MoveNotify",
    3: "HitReq",
    4: "HitAns",
    5: "PlayerAction",
    6: "PositionSync",
    7: "TurnNotify",
    8: "TurnReq",
    9: "ChatMessage",
    10: "PlayerJoinNotify",
    11: "MobSpawnNotify",
    12: "ConnectionCheck",
    13: "MobChaseNotify",
    14: "MobAttackNotify",
    15: "DropListNotify",
    16: "RoomEnterAns",
    18: "MobEventReq",
    19: "TargetNotify",
    20: "ActorNotify",
    21: "TextNotify",
    22: "ActorUpdateList",
    23: "ActorValueList",
    24: "PlayerLeaveNotify",
    28: "DropPickup",
    29: "RoomEnterReq",
    30: "RewardEventReq",
    31: "ItemCountNotify",
    32: "RoomListReq",
    33: "RoomListAns",
    34: "ProductBuyReq",
    35: "ProductBuyAns",
    36: "ProductListReq",
    37: "ProductListAns",
    38: "LevelUp",
    40: "RoomValueReq",
    41: "RoomBindReq",
    42: "RoomBindAns",
    43: "RoomEventReq",
    44: "PlayerReady",
    45: "StartSignal",
    46: "StartAns",
    47: "TeamSelectReq",
    48: "TeamSelectAns",
    49: "LeaveRoomReq",
    50: "PlayerEventReq",
    51: "PlayerFlag",
    52: "RecordSyncReq",
    53: "RecordSyncAns",
    54: "ActorActionNotify",
    56: "BattleStatus",
    57: "BattleScoreNotify",
    58: "BattleResult",
    59: "SingleNumber",
    60: "ActorSpawnListNotify",
    61: "ActorSpawnNotify",
    62: "BattleClockNotify",
    63: "DropPickupAns",
    64: "EnchantItemReq",
    65: "EnchantItemAns",
    66: "ComposeItemReq",
    67: "ComposeItemAns",
    68: "LoginReq",
    69: "LoginAns",
    70: "ReloginReq",
    73: "SingleNumber",
    74: "SingleNumber",
    75: "RankRangeReq",
    76: "RankRangeAns",
    77: "ProfileReq",
    78: "ProfileAns",
    79: "SessionLoginReq",
    80: "SessionLoginAns",
    81: "RankListReq",
    82: "RankListAns",
    83: "SaveStateReportReq",
    84: "ItemDisposeReq",
    89: "BuyTowerKeyReq",
    90: "BuyTowerKeyAns",
    91: "CharacterReportReq",
    92: "GiftListAns",
    93: "OpRecvGiftReq",
    94: "OpRecvGiftAns",
}


def record_class(name):
    holder = game
    for part in name.split("."):
        holder = getattr(holder, part)
    return holder


def encode(command):
    name = command.get("type") or CLASSES[command["id"]]
    message = record_class(name)()
    json_format.ParseDict(command.get("record", {}), message)
    return message.SerializePartialToString()


def frame(command, sequence, datagram):
    payload = bytes.fromhex(command["payload"]) if "payload" in command else encode(command)
    first = (len(payload) + HEADER) | (DATAGRAM_FLAG if datagram else 0)
    header = struct.pack(">HHHHI", first, sequence, command["id"], command.get("room", 0), payload_hash(payload))
    return header + payload


class Peer:
    def __init__(self):
        self.lock = threading.Lock()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", 0))
        self.foreign = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.foreign.bind(("127.0.0.1", 0))
        self.connections = []
        self.client_udp = None
        self.rules = {}
        self.sent_stream = {}
        self.sent_datagram = 0
        # Expected sequence numbers of the client: its stream counter per connection, and its
        # datagram counter, which datagram-mode packets carry on either channel.
        self.expect_stream = {}
        self.expect_datagram = 0

    def emit(self, **event):
        with self.lock:
            sys.stdout.write(json.dumps(event) + "\n")
            sys.stdout.flush()

    def accept_loop(self):
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.lock:
                conn = len(self.connections)
                self.connections.append(sock)
                self.expect_stream[conn] = 0
                self.sent_stream[conn] = 0
                # A new connection is a new client conversation: its datagram counter restarts.
                self.expect_datagram = 0
            self.emit(event="accepted", conn=conn)
            threading.Thread(target=self.read_stream, args=(conn, sock), daemon=True).start()

    def read_exactly(self, sock, count):
        data = b""
        while len(data) < count:
            chunk = sock.recv(count - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def read_stream(self, conn, sock):
        while True:
            try:
                header = self.read_exactly(sock, HEADER)
            except OSError:
                header = None
            if header is None:
                self.emit(event="closed", conn=conn)
                return
            first = struct.unpack(">H", header[:2])[0]
            length = first & LENGTH_MASK
            if first & RESERVED_FLAG or length < HEADER:
                self.emit(event="bad", conn=conn, channel="stream", reason="first word %04x" % first)
                sock.close()
                return
            payload = self.read_exactly(sock, length - HEADER)
            if payload is None:
                self.emit(event="bad", conn=conn, channel="stream", reason="closed inside a packet")
                return
            self.check(conn, "stream", header, payload)

    def read_datagrams(self):
        while True:
            try:
                data, source = self.udp.recvfrom(65536)
            except OSError:
                return
            self.client_udp = source
            if len(data) < HEADER:
                self.emit(event="bad", conn=-1, channel="datagram", reason="%d bytes" % len(data))
                continue
            first = struct.unpack(">H", data[:2])[0]
            if first & RESERVED_FLAG or not first & DATAGRAM_FLAG or (first & LENGTH_MASK) != len(data):
                self.emit(
                    event="bad", conn=-1, channel="datagram", reason="first word %04x for %d bytes" % (first, len(data))
                )
                continue
            self.check(len(self.connections) - 1, "datagram", data[:HEADER], data[HEADER:])

    def check(self, conn, channel, header, payload):
        first, sequence, ident, room, digest = struct.unpack(">HHHHI", header)
        datagram = bool(first & DATAGRAM_FLAG)
        with self.lock:
            expected = self.expect_datagram if datagram else self.expect_stream.get(conn, 0)
            if datagram:
                self.expect_datagram = (sequence + 1) & 0xFFFF
            else:
                self.expect_stream[conn] = (sequence + 1) & 0xFFFF
        problems = []
        if sequence != expected:
            problems.append("sequence %d, expected %d" % (sequence, expected))
        if payload_hash(payload) != digest:
            problems.append("hash %08x, payload hashes to %08x" % (digest, payload_hash(payload)))
        if channel == "datagram" and not datagram:
            problems.append("datagram without the datagram flag")
        record = None
        name = CLASSES.get(ident)
        if name is None:
            problems.append("unknown identifier %d" % ident)
        else:
            message = record_class(name)()
            try:
                message.ParseFromString(payload)
                record = json_format.MessageToDict(
                    message, preserving_proto_field_name=True, including_default_value_fields=True
                )
            except Exception as error:  # noqa: BLE001 - any decode failure is the client's fault
                problems.append("payload: %s" % error)
        for problem in problems:
            self.emit(event="bad", conn=conn, channel=channel, id=ident, reason=problem)
        self.emit(
            event="recv",
            conn=conn,
            channel=channel,
            id=ident,
            sequence=sequence,
            room=room,
            flags=first & ~LENGTH_MASK,
            length=first & LENGTH_MASK,
            hex=(header + payload).hex(),
            record=record,
        )
        self.answer(conn, ident)

    def answer(self, conn, ident):
        with self.lock:
            rule = self.rules.get(ident)
            if rule is None:
                return
            if rule["times"] > 0:
                rule["times"] -= 1
                if rule["times"] == 0:
                    del self.rules[ident]
        for reply in rule["reply"]:
            reply = dict(reply)
            reply.setdefault("conn", conn)
            self.send(reply)

    def stream(self, command):
        conn = command.get("conn", -1)
        with self.lock:
            if conn < 0:
                conn = len(self.connections) - 1
            return conn, self.connections[conn]

    def send(self, command):
        if command.get("channel") == "datagram":
            with self.lock:
                sequence = command.get("sequence", self.sent_datagram)
                self.sent_datagram = (sequence + 1) & 0xFFFF
            if self.client_udp is not None:
                self.udp.sendto(frame(command, sequence, True), self.client_udp)
            return
        conn, sock = self.stream(command)
        with self.lock:
            sequence = command.get("sequence", self.sent_stream[conn])
            self.sent_stream[conn] = (sequence + 1) & 0xFFFF
        try:
            sock.sendall(frame(command, sequence, False))
        except OSError as error:
            self.emit(event="bad", conn=conn, channel="stream", reason="send: %s" % error)

    def run(self, command):
        cmd = command["cmd"]
        if cmd == "on":
            with self.lock:
                self.rules[command["id"]] = {"reply": command["reply"], "times": command.get("times", 1)}
        elif cmd == "send":
            self.send(command)
        elif cmd == "raw":
            self.stream(command)[1].sendall(binascii.unhexlify(command["hex"]))
        elif cmd == "rawdgram":
            if self.client_udp is not None:
                source = self.foreign if command.get("foreign") else self.udp
                source.sendto(binascii.unhexlify(command["hex"]), self.client_udp)
        elif cmd == "half":
            conn, sock = self.stream(command)
            packet = frame(command, self.sent_stream[conn], False)
            sock.sendall(packet[: len(packet) // 2])
            sock.shutdown(socket.SHUT_RDWR)
            sock.close()
        elif cmd == "close":
            conn, sock = self.stream(command)
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            sock.close()
        elif cmd == "quit":
            return False
        self.emit(event="done", cmd=cmd)
        return True


def main():
    peer = Peer()
    print("ports %d %d" % (peer.listener.getsockname()[1], peer.udp.getsockname()[1]), flush=True)
    threading.Thread(target=peer.accept_loop, daemon=True).start()
    threading.Thread(target=peer.read_datagrams, daemon=True).start()
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            if not peer.run(json.loads(line)):
                break
        except Exception as error:  # noqa: BLE001 - a bad command is reported, the peer goes on
            peer.emit(event="error", reason=str(error), line=line)
    peer.listener.close()
    peer.udp.close()


if __name__ == "__main__":
    main()
