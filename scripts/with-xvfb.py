#!/usr/bin/env python3
"""Runs a command under a virtual X server of its own.

Usage: with-xvfb.py [-f <authority file>] [-s <server arguments>] [--] <command> [arguments...]

The server picks a free display itself (Xvfb -displayfd), so servers that start at the same time
never take one display, as a guessed free number can. A fresh cookie guards the display; it is kept
in the authority file given (or a temporary one), from which a second program finds the display.
The command's exit status is this program's; the server ends with it (or with this program).
Without -s the server gets xvfb-run's screen, "-screen 0 1280x1024x8".
"""

import ctypes
import os
import secrets
import select
import shlex
import signal
import subprocess
import sys
import tempfile

DEFAULT_SERVER = "-screen 0 1280x1024x8"
START_SECONDS = 60
# The display the cookie is first written for: the server reads the cookie before it has its display.
PLACEHOLDER = ":65535"


def die_with_parent():
    """The child ends when this program does, however it ends."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def xauth(authority, *arguments):
    subprocess.run(
        ["xauth", "-q", "-f", authority] + list(arguments), check=True, timeout=30, stdout=subprocess.DEVNULL
    )


def read_display(pipe, server):
    """The display number the server writes on the pipe once it listens, or None when it ends or
    takes too long first."""
    text = b""
    while not text.endswith(b"\n"):
        ready, _, _ = select.select([pipe], [], [], START_SECONDS)
        chunk = os.read(pipe, 64) if ready else b""
        if not chunk:
            return None
        text += chunk
    return text.strip().decode("ascii") if text.strip().isdigit() else None


def start_server(authority, server_arguments):
    """The running server and its display (":N"); SystemExit when it does not start."""
    cookie = secrets.token_hex(16)
    os.close(os.open(authority, os.O_WRONLY | os.O_CREAT, 0o600))
    xauth(authority, "add", PLACEHOLDER, ".", cookie)
    reading, writing = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writing), "-auth", authority, "-nolisten", "tcp"] + server_arguments,
        pass_fds=(writing,),
        preexec_fn=die_with_parent,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
    )
    os.close(writing)
    try:
        number = read_display(reading, server)
    finally:
        os.close(reading)
    if number is None:
        stop(server)
        raise SystemExit(
            "with-xvfb.py: the virtual X server did not start: %s"
            % server.stderr.read().decode("utf-8", "replace").strip()
        )
    display = ":" + number
    # The server took the cookie from the file when it started; clients look it up by display.
    xauth(authority, "add", display, ".", cookie)
    xauth(authority, "remove", PLACEHOLDER)
    return server, display


def stop(server):
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main(arguments):
    authority, server_arguments = None, DEFAULT_SERVER
    while arguments and arguments[0] in ("-f", "-s"):
        if len(arguments) < 2:
            raise SystemExit(__doc__)
        if arguments[0] == "-f":
            authority = arguments[1]
        else:
            server_arguments = arguments[1]
        arguments = arguments[2:]
    if arguments and arguments[0] == "--":
        arguments = arguments[1:]
    if not arguments:
        raise SystemExit(__doc__)
    with tempfile.TemporaryDirectory(prefix="with-xvfb-") as scratch:
        authority = authority or os.path.join(scratch, "Xauthority")
        server, display = start_server(authority, shlex.split(server_arguments))
        try:
            command = subprocess.Popen(
                arguments, env=dict(os.environ, DISPLAY=display, XAUTHORITY=authority), preexec_fn=die_with_parent
            )
            # A stop asked of this program is the command's to answer.
            for asked in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                signal.signal(asked, lambda number, frame: command.send_signal(number))
            status = command.wait()
        finally:
            stop(server)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
