#!/usr/bin/env python3
"""Checks that the player exports every native the publisher binding declares.

    check-player-exports.py QuellonBinding.cs PLAYER

The runtime finds a binding's "__Internal" natives among the player's exported symbols: a missing
one fails at the script's first call. Lists what is missing and fails, or prints the count.
"""
import re
import subprocess
import sys


def main():
    source, player = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        declared = set(re.findall(r"static\s+extern\s+[\w.]+\s+(_\w+)\s*\(", f.read()))
    symbols = subprocess.run(["nm", "-D", "--defined-only", player], check=True, capture_output=True, text=True).stdout
    exported = {line.split()[-1] for line in symbols.splitlines() if line.split()[1:2] == ["T"]}
    missing = sorted(declared - exported)
    if not declared or missing:
        print("the player does not export: " + ", ".join(missing or ["(no natives declared?)"]))
        return 1
    print("the player exports all %d natives of the binding" % len(declared))
    return 0


if __name__ == "__main__":
    sys.exit(main())
