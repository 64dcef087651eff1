#!/usr/bin/env python3
"""The demo's network level in three headless players on 127.0.0.1: a server on a port the system
picks and two clients of it. Each client must see the server's boat move round its course (every
place it logs on the circle of radius 4 about the origin, further on each time), and each client's
hail must reach the server from that client and the other client relayed by the server. Once all of
that is in their logs the first client ends by SIGTERM, then the server, whose going the second
client must tell on its screen, and the second client last; or the run fails after its time limit. The first
client's last frame must show one boat, its red stripes on the course: their pixels' middle, cast from
the level's camera onto the plane of the hull's top, lies within the hull's length of the circle.

Usage: regatta_morvask.py <morvask> <work folder> <screenshot>"""

import math
import screenshot_png
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

TIME_LIMIT = 180.0
COURSE_RADIUS = 4.0
PLACES_NEEDED = 5

PORT = re.compile(r"^Network server listening on port (\d+)$")
JOINED = re.compile(r"Joined the regatta as player (\d+)$")
PLACE = re.compile(r"The boat is at (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)$")
HAIL = re.compile(r"Player (\d+) hails the regatta \(sent by (\d+)\)$")
LEFT = re.compile(r"Player (\d+) left the regatta$")
GONE = re.compile(r"The regatta shows: The regatta's server (ended the regatta|stopped answering)$")


class Player:
    def __init__(self, name, program, work, arguments):
        self.name = name
        self.lines = []
        self.heard = queue.Queue()
        home = os.path.join(work, name)
        os.makedirs(home)
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["HOME"] = environment["XDG_DATA_HOME"] = home
        self.process = subprocess.Popen(
            [program, "--headless"] + arguments,
            env=environment,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
            errors="replace",
        )
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.heard.put(line.rstrip("\n"))

    def take(self):
        while True:
            try:
                self.lines.append(self.heard.get_nowait())
            except queue.Empty:
                return

    def matches(self, pattern):
        self.take()
        return [m for m in (pattern.search(line) for line in self.lines) if m]


def fail(message, players):
    for player in players:
        if player.process.poll() is None:
            player.process.kill()
    for player in players:
        player.process.wait()
        player.take()
        print("---- %s\n%s" % (player.name, "\n".join(player.lines)))
    print("FAILED: " + message)
    sys.exit(1)


def wait_for(condition, what, players, deadline):
    while not condition():
        for player in players:
            if player.process.poll() is not None:
                fail("%s ended before %s" % (player.name, what), players)
        if time.monotonic() > deadline:
            fail("no %s within %.0f s" % (what, TIME_LIMIT), players)
        time.sleep(0.1)


def check_course(client, players):
    """Every place lies on the course and each is further round it, counter-clockwise."""
    places = [tuple(float(v) for v in m.groups()) for m in client.matches(PLACE)]
    angles = []
    for x, y, z in places:
        if abs(math.hypot(x, z) - COURSE_RADIUS) > 0.01 or abs(y) > 0.001:
            fail("%s saw the boat off its course at %s" % (client.name, (x, y, z)), players)
        angles.append(math.atan2(z, x))
    for before, after in zip(angles, angles[1:]):
        step = (after - before) % (2 * math.pi)
        if not 0 < step < math.pi / 2:
            fail("%s saw the boat go back or jump (%.3f rad to %.3f)" % (client.name, before, after), players)


# The level's camera: at (0, 9, -9) looking down 45 degrees, a vertical field of view of 60.
CAMERA_HEIGHT, CAMERA_BACK, CAMERA_PITCH, FIELD_OF_VIEW = 9.0, -9.0, math.radians(45), math.radians(60)
HULL_TOP, HULL_LENGTH = 0.25, 2.0


def on_the_water(px, py, width, height):
    """Where the ray through a pixel meets the plane of the hull's top, as (x, z)."""
    half = math.tan(FIELD_OF_VIEW / 2)
    dx = ((px + 0.5) / width * 2 - 1) * half * width / height
    dy = (1 - (py + 0.5) / height * 2) * half
    down = dy * math.cos(CAMERA_PITCH) - math.sin(CAMERA_PITCH)
    ahead = dy * math.sin(CAMERA_PITCH) + math.cos(CAMERA_PITCH)
    t = (HULL_TOP - CAMERA_HEIGHT) / down
    return dx * t, CAMERA_BACK + ahead * t


def check_picture(path, players):
    width, height, rows = screenshot_png.read_png(path)
    red = [
        (x, y) for y, row in enumerate(rows) for x, (r, g, b) in enumerate(row) if r > 100 and r > 2 * g and r > 2 * b
    ]
    if len(red) < 50:
        fail("the last frame shows %d red pixels, no boat" % len(red), players)
    x, z = on_the_water(sum(p[0] for p in red) / len(red), sum(p[1] for p in red) / len(red), width, height)
    if abs(math.hypot(x, z) - COURSE_RADIUS) > HULL_LENGTH / 2:
        fail("the boat's stripes show at (%.2f, %.2f) on the water, off the course" % (x, z), players)
    far = [p for p in red if math.dist(on_the_water(p[0], p[1], width, height), (x, z)) > HULL_LENGTH]
    if far:
        fail("%d red pixels lie away from the boat, as at %s" % (len(far), far[0]), players)


def main():
    program, work, screenshot = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    deadline = time.monotonic() + TIME_LIMIT
    server = Player("server", program, work, ["--server", "0"])
    players = [server]
    wait_for(lambda: server.matches(PORT), "listening port", players, deadline)
    port = server.matches(PORT)[0].group(1)
    clients = [
        Player(name, program, work, ["--connect", "127.0.0.1:" + port] + extra)
        for name, extra in (("client-a", ["--screenshot", screenshot]), ("client-b", []))
    ]
    players += clients
    for client in clients:
        wait_for(lambda: client.matches(JOINED), client.name + " joining", players, deadline)
    numbers = {client.name: int(client.matches(JOINED)[0].group(1)) for client in clients}
    if sorted(numbers.values()) != [1, 2]:
        fail("the clients are players %s, not 1 and 2" % numbers, players)

    def hails(player):
        return {(int(m.group(1)), int(m.group(2))) for m in player.matches(HAIL)}

    for client in clients:
        wait_for(lambda: len(client.matches(PLACE)) >= PLACES_NEEDED, client.name + "'s boat places", players, deadline)
        check_course(client, players)
        number = numbers[client.name]
        other = 3 - number
        # The server runs each client's call as sent by that client; the other client has it through
        # the server.
        wait_for(
            lambda: (number, number) in hails(server), "hail of player %d at the server" % number, players, deadline
        )
        wait_for(
            lambda: (other, 0) in hails(client),
            "relayed hail of player %d at %s" % (other, client.name),
            players,
            deadline,
        )
        if (number, 0) in hails(client):
            fail("%s heard its own hail back" % client.name, players)

    first, second = clients
    first.process.send_signal(signal.SIGTERM)
    left = lambda: {int(m.group(1)) for m in server.matches(LEFT)} == {numbers[first.name]}
    wait_for(left, "%s leaving" % first.name, [server, second], deadline)
    server.process.send_signal(signal.SIGTERM)
    wait_for(lambda: second.matches(GONE), "%s telling of the server's going" % second.name, [second], deadline)
    second.process.send_signal(signal.SIGTERM)
    for player in players:
        try:
            status = player.process.wait(max(deadline - time.monotonic(), 1))
        except subprocess.TimeoutExpired:
            fail("%s did not end on SIGTERM" % player.name, players)
        player.take()
        if status != 0:
            fail("%s ended with status %d" % (player.name, status), players)
        if any("Exception" in line for line in player.lines):
            fail("%s logged an exception" % player.name, players)
    check_picture(screenshot, players)
    print(
        "two clients saw the server's boat sail and heard each other's hail through it; the one left told of its going"
    )


if __name__ == "__main__":
    main()
