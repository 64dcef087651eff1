#!/usr/bin/env python3
"""Writes the engine's network messages from their layout tables alone, bit by bit, into a C++ header
that the tests compare the engine's writers with.

Usage: network_wire_oracle.py <output header>
"""
import struct
import sys


class Bits:
    """Bits fill each byte from its most significant one."""

    def __init__(self):
        self.bits = []

    def bit(self, b):
        self.bits.append(1 if b else 0)

    def number(self, value, count):
        """count bits of value, most significant first (big-endian numbers)."""
        value &= (1 << count) - 1
        for i in reversed(range(count)):
            self.bit((value >> i) & 1)

    def right_aligned(self, value, count):
        """The little-endian bytes in increasing significance, each most significant bit first; the
        last byte gives only its low bits."""
        index = 0
        while count > 0:
            byte = (value >> (8 * index)) & 0xFF
            take = min(8, count)
            self.number(byte, take)
            count -= take
            index += 1

    def u8(self, v):
        self.number(v, 8)

    def i16(self, v):
        self.number(v, 16)

    def i32(self, v):
        self.number(v, 32)

    def u32(self, v):
        self.number(v, 32)

    def u64(self, v):
        self.number(v, 64)

    def f32(self, v):
        self.u32(struct.unpack(">I", struct.pack(">f", v))[0])

    def string(self, text_bytes, limit=4096):
        """The kit's string compressor: a 16-bit count, then the bytes; at most limit - 1 travel."""
        text_bytes = text_bytes[: limit - 1]
        self.number(len(text_bytes), 16)
        for b in text_bytes:
            self.u8(b)

    def view_id(self, prefix, number, kind):
        if kind == 0:
            if number < 16384:
                self.bit(0)
                self.bit(1)
                self.right_aligned(number, 14)
            else:
                self.bit(1)
                self.bit(0)
                self.bit(1)
                self.right_aligned(number, 29)
        elif number < 1024 and prefix <= 15:
            self.bit(0)
            self.bit(0)
            self.right_aligned(prefix, 4)
            self.right_aligned(number, 10)
        else:
            self.bit(1)
            self.bit(0)
            self.bit(0)
            self.right_aligned(prefix, 15)
            self.right_aligned(number, 14)

    # A system address: the four bytes of the IPv4 address, each inverted, then the port.
    def address(self, ip, port):
        for octet in ip.split("."):
            self.u8(~int(octet) & 0xFF)
        self.number(port, 16)

    def to_bytes(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for i, b in enumerate(self.bits):
            if b:
                out[i // 8] |= 0x80 >> (i % 8)
        return bytes(out)


def cases():
    out = {}

    for name, (prefix, number, kind) in {
        "AllocatedID16383": (0, 16383, 0),
        "AllocatedID16384": (0, 16384, 0),
        "AllocatedIDMax": (0, (1 << 29) - 1, 0),
        "SceneID1023Prefix15": (15, 1023, 1),
        "SceneID1023Prefix16": (16, 1023, 1),
        "SceneID1024Prefix0": (0, 1024, 1),
        "SceneID16383Prefix32767": (32767, 16383, 1),
    }.items():
        b = Bits()
        b.view_id(prefix, number, kind)
        out[name] = b

    # Client setup: server 0, client 3, batch size 50, batches 2 and 7.
    b = Bits()
    b.u8(129)
    b.i32(1)
    b.i32(0)
    b.i32(3)
    b.u32(50)
    b.u32(2)
    b.u32(2)
    b.u32(7)
    out["ClientSetup"] = b

    # RPC removal: player 2, allocated 151, every group.
    b = Bits()
    b.u8(130)
    b.i32(2)
    b.view_id(0, 151, 0)
    b.u32(0xFFFFFFFF)
    out["RPCRemovalPlayer2"] = b
    # RPC removal: any player, scene 5 of level prefix 2, group 0 alone.
    b = Bits()
    b.u8(130)
    b.i32(-1)
    b.view_id(2, 5, 1)
    b.u32(1)
    out["RPCRemovalScene"] = b

    b = Bits()
    b.u8(131)
    b.i32(1)
    out["SetupRequest"] = b

    # The relay proxy: a server's registration; a client's setup request as the proxy relays it
    # (proxy version 2); the head of a message the server sends back to that client through it.
    b = Bits()
    b.u8(136)
    b.i32(1)
    out["ProxyRegisterRequest"] = b
    b = Bits()
    b.u8(135)
    b.address("203.0.113.7", 5000)
    b.u8(131)
    b.i32(2)
    b.i32(1)
    out["RelayedSetupRequest"] = b
    b = Bits()
    b.u8(134)
    b.address("203.0.113.7", 5000)
    out["RelayToClientHead"] = b

    # A call's payload: view identifier allocated 1, mode 1 in 3 bits, then one argument of every type.
    b = Bits()
    b.view_id(0, 1, 0)
    b.number(1, 3)
    b.bit(1)  # bool true
    b.i32(-5)  # int
    b.f32(1.5)  # float
    b.string("h\u00e9llo".encode("utf-8"))  # string
    b.i32(3)  # NetworkPlayer 3
    b.view_id(0, 4, 1)  # NetworkViewID scene 4
    for v in (1.0, -2.0, 3.25):
        b.f32(v)  # Vector3
    for v in (0.0, 0.0, 0.0, 1.0):
        b.f32(v)  # Quaternion
    b.i32(3)
    b.u8(1)
    b.u8(2)
    b.u8(0xFF)  # byte array
    b.i32(0)  # empty byte array
    out["RPCEveryArgumentType"] = b

    # 4096 bytes of 'a' as a call argument: only 4095 travel.
    b = Bits()
    b.string(b"a" * 4096)
    out["RPCString4096"] = b

    # The first delta state of a transform at the origin with identity rotation and unit scale,
    # against an empty previous record: position x, y, z unchanged (0), rotation x, y, z unchanged,
    # w changed to 1, scale x, y, z changed to 1.
    b = Bits()
    for _ in range(6):
        b.bit(0)
    b.bit(1)
    b.f32(1.0)
    for _ in range(3):
        b.bit(1)
        b.f32(1.0)
    out["DeltaTransformFirstState"] = b
    # The same state against itself: ten unchanged flags.
    b = Bits()
    for _ in range(10):
        b.bit(0)
    out["DeltaTransformUnchanged"] = b

    return out


# The address classes of the local-address rules: 127.0.0.1 and the hosts of 10/8, 169.254/16,
# 172.16/12 and 192.168/16 (ranges inclusive, network and broadcast addresses excluded) are not public.
PRIVATE_RANGES = [
    ("127.0.0.1", "127.0.0.1"),
    ("10.0.0.1", "10.255.255.254"),
    ("169.254.0.1", "169.254.255.254"),
    ("172.16.0.1", "172.31.255.254"),
    ("192.168.0.1", "192.168.255.254"),
]
ADDRESSES = [
    "127.0.0.1",
    "127.0.0.2",
    "10.0.0.0",
    "10.0.0.1",
    "10.255.255.254",
    "10.255.255.255",
    "169.254.0.0",
    "169.254.3.4",
    "172.15.255.255",
    "172.16.0.1",
    "172.31.255.254",
    "172.32.0.1",
    "192.168.0.0",
    "192.168.255.254",
    "192.168.255.255",
    "8.8.8.8",
    "0.0.0.0",
    "255.255.255.255",
]


def as_number(text):
    a, b, c, d = (int(x) for x in text.split("."))
    return a << 24 | b << 16 | c << 8 | d


def is_public(text):
    n = as_number(text)
    return not any(as_number(lo) <= n <= as_number(hi) for lo, hi in PRIVATE_RANGES)


def main():
    lines = [
        "#pragma once",
        "// Written by network_wire_oracle.py from the message layouts.",
        "#include <cstddef>",
        "#include <cstdint>",
        "#include <string_view>",
        "#include <vector>",
        "",
        "struct OracleBits",
        "{",
        "    std::vector<uint8_t> bytes;",
        "    size_t bits;",
        "};",
        "",
        "inline OracleBits Oracle(std::string_view name)",
        "{",
    ]
    for name, b in cases().items():
        data = ", ".join(str(x) for x in b.to_bytes())
        lines.append(f'    if (name == "{name}")')
        lines.append(f"        return {{ {{ {data} }}, {len(b.bits)} }};")
    lines += [
        "    return { {}, 0 };",
        "}",
        "",
        "struct OracleAddress",
        "{",
        "    const char* text;",
        "    bool isPublic;",
        "};",
        "inline const OracleAddress kOracleAddresses[] = {",
    ]
    lines += [f'    {{ "{a}", {"true" if is_public(a) else "false"} }},' for a in ADDRESSES]
    lines += ["};", ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
