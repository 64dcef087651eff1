#!/usr/bin/env python3
"""The virtual X server runner: servers started together each get a display of their own, which a
client reaches through the authority kept, and the command's status is the runner's."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "with-xvfb.py")
# A client of the display: it connects with the authority's cookie, or fails.
CLIENT = "xdpyinfo >/dev/null && echo $DISPLAY"


def run(*arguments):
    return subprocess.run([sys.executable, RUNNER] + list(arguments), capture_output=True, text=True, timeout=120)


class WithXvfbTests(unittest.TestCase):
    def test_servers_started_together_each_serve_their_own_display(self):
        with ThreadPoolExecutor(8) as pool:
            results = list(pool.map(lambda _: run("sh", "-c", CLIENT), range(8)))
        for result in results:
            self.assertEqual(0, result.returncode, result.stderr)
        displays = [result.stdout.strip() for result in results]
        self.assertEqual(len(displays), len(set(displays)), displays)

    def test_the_authority_kept_names_the_display_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            authority = os.path.join(folder, "Xauthority")
            result = run("-f", authority, "--", "sh", "-c", CLIENT + '; xauth -f "$XAUTHORITY" list')
            self.assertEqual(0, result.returncode, result.stderr)
            display, listed = result.stdout.split("\n", 1)
            self.assertEqual([display], re.findall(r"(:\d+)\s", listed), "one entry, for the display served")
            self.assertEqual(0o600, os.stat(authority).st_mode & 0o777)

    def test_the_server_arguments_shape_its_screen(self):
        result = run("-s", "-screen 0 640x480x24", "sh", "-c", "xdpyinfo | grep dimensions")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("640x480 pixels", result.stdout)

    def test_the_commands_status_is_the_runners(self):
        self.assertEqual(7, run("sh", "-c", "exit 7").returncode)

    def test_a_server_that_cannot_start_is_told(self):
        result = run("-s", "-screen 0 nonsense", "true")
        self.assertNotEqual(0, result.returncode)
        self.assertIn("the virtual X server did not start", result.stderr)

    def test_no_command_shows_the_usage(self):
        result = run("-s", "-screen 0 640x480x24")
        self.assertNotEqual(0, result.returncode)
        self.assertIn("Usage:", result.stderr)


if __name__ == "__main__":
    unittest.main()
