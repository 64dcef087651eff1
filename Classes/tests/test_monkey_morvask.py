"""The monkey runner's own checks of what a run leaves, each fault named by the move and the seed:
the balances of a shop opened, a battle without the player's character, a game server connection
lost that the monkey did not cause, the missing texture's magenta on the monkey's shots, and the
balances the game server took and the faults its log tells."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import monkey_morvask  # noqa: E402
from screenshot_png import write_png  # noqa: E402
from test_play_morvask import picture  # noqa: E402


def moves(*lines):
    """A player's log of the monkey's moves 1, 2 ... with the lines after each."""
    return "".join(
        "Monkey move %d of seed 9: on Shop Button\n%s" % (number, "".join(line + "\n" for line in after))
        for number, after in enumerate(lines, 1)
    )


BALANCES = "[20261231 01:00:00] Balances on the device: second %d, third %d; on the server: second %d, third %d"


class LogTests(unittest.TestCase):
    def test_the_balances_apart_and_a_battle_without_the_players_character_name_their_move(self):
        cases = [
            ("the balances the same", moves([BALANCES % (5, 1, 5, 1)]), []),
            (
                "the balances apart at the third move",
                moves([BALANCES % (5, 1, 5, 1)], [], [BALANCES % (3, 1, 5, 1)]),
                [
                    "move 3 of seed 9: when the shop opened, the device held second 3, third 1 where the server held "
                    "second 5, third 1"
                ],
            ),
            (
                "the third currency apart",
                moves([BALANCES % (5, 0, 5, 2)]),
                [
                    "move 1 of seed 9: when the shop opened, the device held second 5, third 0 where the server held "
                    "second 5, third 2"
                ],
            ),
            ("a battle with its people", moves([], ["[20261231 01:00:00] The battle of stage 901 starts"]), []),
            (
                "the character's prefab lost",
                moves(["[20261231 01:00:00] No model prefab in the resources: Warrior_Character"]),
                [
                    "move 1 of seed 9: the game lost the prefab of the player's character "
                    "(No model prefab in the resources: Warrior_Character)"
                ],
            ),
            (
                "a battle without the character",
                moves(
                    [],
                    [
                        "[20261231 01:00:00] The battle of stage 901 starts",
                        "[20261231 01:00:00] The battle of stage 901 starts without the player's character",
                    ],
                ),
                [
                    "move 2 of seed 9: a battle started without the player's character "
                    "(The battle of stage 901 starts without the player's character)"
                ],
            ),
        ]
        self.assert_faults(cases)

    def assert_faults(self, cases, restarts=()):
        """Each case's log gives its faults, the runner having restarted the server at those moves."""
        with tempfile.TemporaryDirectory() as folder:
            for name, log, faults in cases:
                with self.subTest(name):
                    self.assertEqual(faults, monkey_morvask.log_faults(log, 9, folder, restarts))

    def test_a_lost_connection_passes_only_after_the_monkeys_own_restart(self):
        lost = "[20261231 01:00:00] Game server connection lost"
        silent = (
            "The monkey heard an error at move %d: [20261231 01:00:00] Game server silent for 20 s: connection closed"
        )
        restart = "Monkey move %d of seed 9: the game server restarted\n"
        cases = [
            (
                "lost on its own",
                moves([], [], [lost]),
                [
                    "move 3 of seed 9: the game server connection was lost without the monkey's restart "
                    "(Game server connection lost)"
                ],
            ),
            (
                "silent on its own",
                moves([], [silent % 2]),
                ["move 2 of seed 9: the game logged an error: Game server silent for 20 s: connection closed"],
            ),
            ("lost and silent soon after the restart", restart % 1 + moves([], [silent % 2, lost]), []),
            (
                "lost long after the restart",
                restart % 1 + "".join("Monkey move %d of seed 9: a wait\n" % n for n in range(2, 30)) + lost + "\n",
                [
                    "move 29 of seed 9: the game server connection was lost without the monkey's restart "
                    "(Game server connection lost)"
                ],
            ),
        ]
        self.assert_faults(cases)
        # The runner's own restart, as a new week's, is a cause too.
        self.assert_faults([("lost at the runner's restart", moves([lost]), [])], restarts=[1])


class LeadTests(unittest.TestCase):
    def test_a_lead_ends_on_a_step_of_its_script_by_its_number_or_its_shots_name(self):
        script = ["# The home screen.", "tap 10 20", "", "shot home", "wait 1", "shot twice", "shot twice"]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "road.play")
            with open(path, "w", encoding="utf-8") as kept:
                kept.write("\n".join(script) + "\n")
            for end, steps in (("2", 2), ("home", 4), ("5", 5)):
                with self.subTest(end):
                    with open(monkey_morvask.lead(path + ":" + end, folder), encoding="utf-8") as joined:
                        self.assertEqual(script[:steps], joined.read().splitlines())
            for end, fault in (
                ("1", "does not end on a step of its script"),
                ("3", "does not end on a step of its script"),
                ("8", "does not end on a step of its script"),
                ("0", "does not end on a step of its script"),
                ("floor", "names no shot of its script once"),
                ("twice", "names no shot of its script once"),
            ):
                with self.subTest(end):
                    with self.assertRaises(SystemExit) as refused:
                        monkey_morvask.lead(path + ":" + end, folder)
                    self.assertEqual("FAILED: the lead %s:%s %s" % (path, end, fault), str(refused.exception))


class ShotTests(unittest.TestCase):
    def test_a_shot_of_the_monkey_showing_magenta_names_its_move(self):
        with tempfile.TemporaryDirectory() as folder:
            write_png(os.path.join(folder, "monkey-25.png"), 16, picture(16, 12, []))
            write_png(os.path.join(folder, "monkey-50.png"), 16, picture(16, 12, [(6, 3, 4)]))
            log = "".join("Monkey move %d of seed 9: a wait\n" % number for number in range(1, 51))
            log += "[20261231 01:00:00] The shot monkey-25's texts checked: 9 shown, 0 missing\n"
            log += "[20261231 01:00:09] The shot monkey-50's texts checked: 4 shown, 0 missing\n"
            self.assertEqual(
                ["move 50 of seed 9: the shot monkey-50 shows a missing texture's magenta at 6,3"],
                monkey_morvask.log_faults(log, 9, folder),
            )


class ServerLogTests(unittest.TestCase):
    def test_a_balance_taken_is_named_by_the_move_it_was_told_at_and_a_line_half_written_waits(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "server.log")
            log = monkey_morvask.ServerLog(folder)
            with open(path, "w", encoding="utf-8") as server:
                server.write("gameserver: a connection from 127.0.0.1 closed\ngameserver: the device spent 40 with")
            log.read_on(3)
            self.assertEqual([], log.taken)
            with open(path, "a", encoding="utf-8") as server:
                server.write("out a record\ngameserver: the device spent 7 without a record\n")
            log.read_on(8)
            log.read_on(9)
            self.assertEqual(
                [(8, "the device spent 40 without a record"), (8, "the device spent 7 without a record")], log.taken
            )
            self.assertEqual([], log.faults, "refusals and closed connections are the server's own work")

    def test_a_traceback_or_a_failed_request_in_the_servers_log_is_a_fault_of_its_move(self):
        with tempfile.TemporaryDirectory() as folder:
            log = monkey_morvask.ServerLog(folder)
            with open(os.path.join(folder, "server.log"), "w", encoding="utf-8") as server:
                server.write(
                    "gameserver: login refused: no such account\n"
                    "Exception in thread Thread-2 (read_input):\nTraceback (most recent call last):\n"
                    '  File "gameserver.py", line 851, in read_input\n'
                    "RuntimeError: Event loop is closed\n"
                    "gameserver: enter room failed: Traceback (most recent call last):\n"
                    "gameserver: message 999 not handled\n"
                )
            log.read_on(4)
            self.assertEqual(
                [
                    (4, "Exception in thread Thread-2 (read_input):"),
                    (4, "Traceback (most recent call last):"),
                    (4, "RuntimeError: Event loop is closed"),
                    (4, "gameserver: enter room failed: Traceback (most recent call last):"),
                    (4, "gameserver: message 999 not handled"),
                ],
                log.faults,
            )


if __name__ == "__main__":
    unittest.main()
