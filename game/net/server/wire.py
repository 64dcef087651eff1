"""The game server protocol's framing as the server reads and writes it: a 12-byte header (the
packet's length with the datagram flag, a sequence number, the message identifier, a room number
and a hash of the payload) in front of a protobuf payload."""
import struct

HEADER = 12
LENGTH_MASK = 0x3FFF
DATAGRAM_FLAG = 0x4000
RESERVED_FLAG = 0x8000


def payload_hash(data):
    """FNV-1a over the bytes, then five mixing steps with arithmetic right shifts."""
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF

    def signed(v):
        return v - (1 << 32) if v & 0x80000000 else v

    h = (h + (h << 13)) & 0xFFFFFFFF
    h = (h ^ (signed(h) >> 7)) & 0xFFFFFFFF
    h = (h + (h << 3)) & 0xFFFFFFFF
    h = (h ^ (signed(h) >> 17)) & 0xFFFFFFFF
    h = (h + (h << 5)) & 0xFFFFFFFF
    return h


assert payload_hash(b"") == 0xA6F0079E


def fits(size):
    return size + HEADER <= LENGTH_MASK


def frame(ident, payload, sequence, room=0, datagram=False):
    if not fits(len(payload)):
        raise ValueError("a payload of %d bytes does not fit a packet" % len(payload))
    first = (len(payload) + HEADER) | (DATAGRAM_FLAG if datagram else 0)
    return struct.pack(">HHHHI", first, sequence & 0xFFFF, ident, room, payload_hash(payload)) + payload


def parse_header(header):
    """(length, datagram, sequence, identifier, room, hash); the length counts the header."""
    first, sequence, ident, room, digest = struct.unpack(">HHHHI", header)
    return first & LENGTH_MASK, bool(first & DATAGRAM_FLAG), sequence, ident, room, digest, bool(first & RESERVED_FLAG)


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_packet(sock):
    """(identifier, room, payload) of the next packet on the stream; None when the stream ended or
    a packet is malformed (bad length, reserved flag or a hash that does not match)."""
    header = read_exactly(sock, HEADER)
    if header is None:
        return None
    length, _, _, ident, room, digest, reserved = parse_header(header)
    if reserved or length < HEADER:
        return None
    payload = read_exactly(sock, length - HEADER)
    if payload is None or payload_hash(payload) != digest:
        return None
    return ident, room, payload
