"""The play runner's own checks of what a play leaves: the missing texture's magenta on a shot, the
lines a player's log goes without, the web pages it opens, the publisher's answers to a restarted
run and the desktop's windows it looks for."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_morvask  # noqa: E402

BACKGROUND = bytes([16, 24, 48])
MAGENTA = bytes([255, 0, 255])


def picture(width, height, squares):
    """Lines of the background with each (x, y, side) square in magenta."""
    lines = [bytearray(BACKGROUND * width) for _ in range(height)]
    for x, y, side in squares:
        for row in range(y, y + side):
            lines[row][3 * x : 3 * (x + side)] = MAGENTA * side
    return [bytes(line) for line in lines]


class MissingTextureTests(unittest.TestCase):
    def test_a_square_of_magenta_is_found_where_it_is(self):
        cases = [
            ("none", [], None),
            ("a square of three", [(5, 4, 3)], (5, 4)),
            ("a larger square, at its corner", [(1, 2, 6)], (1, 2)),
            ("two pixels wide is a speck of the art", [(5, 4, 2)], None),
            ("at the last column and line", [(13, 9, 3)], (13, 9)),
        ]
        for name, squares, found in cases:
            with self.subTest(name):
                self.assertEqual(found, play_morvask.missing_texture_at(16, 12, picture(16, 12, squares)))

    def test_a_line_of_magenta_is_no_square(self):
        lines = picture(16, 12, [])
        lines[5] = BACKGROUND * 2 + MAGENTA * 10 + BACKGROUND * 4
        self.assertIsNone(play_morvask.missing_texture_at(16, 12, lines))


class LogTests(unittest.TestCase):
    def test_chatter_is_told_once_a_kind(self):
        log = (
            "[20261230 22:00:00] The title waits for a touch\nInitQNVelWithAppType\nstrToHex\nstrToHex\n"
            "url :http://127.0.0.1:26391/cpi?a=1\nPath completed: time 0.12 ms, expanded 4, nodes 3\n"
            "Path number 7\nThe install tracking server http://127.0.0.1:26391 does not answer: refused\n"
            "[20261230 22:00:01] Hit-point change for an actor without hit points: 501 Goblin(Clone)\n"
            "Overriding existing handler for signal 10. Set JSC_SIGNAL_FOR_GC if you want WebKit to use a different signal\n"
        )
        told = play_morvask.chatter_faults(log)
        self.assertEqual(8, len(told), told)
        self.assertEqual(1, len([line for line in told if "install tracking" in line]), told)
        self.assertEqual(1, len([line for line in told if "without hit points" in line]), told)
        self.assertFalse([line for line in told if "title" in line], told)

    def test_every_exception_the_game_throws_is_told_once(self):
        log = (
            "[20270101 00:00:00] NullReferenceException: Object reference not set to an instance of an object\n"
            "WeaponTrail.BuildMesh (System.Single now) (at WeaponTrail.cs:268)\n"
            "[20270101 00:00:01] NullReferenceException: Object reference not set to an instance of an object\n"
            "System.InvalidOperationException: Collection was modified\n"
            "[20270101 00:00:02] The exception list shows: none\n"
        )
        self.assertEqual(
            [
                "the game threw NullReferenceException: Object reference not set to an instance of an object",
                "the game threw System.InvalidOperationException: Collection was modified",
            ],
            play_morvask.exception_faults(log),
        )

    def test_a_tower_record_ranked_other_than_sent_is_a_fault(self):
        server = (
            "[22:00:00] tower record 1051 ranked as 1048\n[22:01:00] tower record 2060 ranked as 2060\n"
            "[22:02:00] tower record 3999 refused: floor 3 after floor 1\n"
        )
        self.assertEqual(
            ["the game server ranked the tower record 1051 as 1048 (server.log)"], play_morvask.ranked_faults(server)
        )

    def test_a_path_the_stage_lacks_is_told_once_a_name(self):
        log = (
            'No path named "MonsterStruck" in the scene\n[20261230 22:00:00] Gold 6 collected\n'
            'No path named "MonsterStruck" in the scene\nNo path named "SkillArc" in the scene\n'
        )
        self.assertEqual(
            ["the stage has no path named 'MonsterStruck'", "the stage has no path named 'SkillArc'"],
            play_morvask.missing_path_faults(log),
        )
        self.assertEqual([], play_morvask.missing_path_faults("[20261230 22:00:00] Gold 6 collected\n"))

    def test_a_connect_told_twice_over_is_a_fault_but_two_connects_are_not(self):
        twice = "[20261230 22:00:00] Game server connected\n[20261230 22:00:00] Game server connected\n"
        both = "[20261230 22:00:00] Login server connected\n[20261230 22:00:01] Game server connected\n"
        self.assertEqual(["the log prints 'Game server connected' twice over"], play_morvask.repeated_faults(twice))
        self.assertEqual([], play_morvask.repeated_faults(both))


class SeatTests(unittest.TestCase):
    RESULT = "[20261230 22:00:00] Battle result of room 12: outcome 1, kills 1000:1 1001:3 1002:0\n"

    def test_each_seat_must_show_its_own_member_s_kills_of_the_last_result(self):
        table = [
            ("every seat its own", "1000 shows 1,1001 shows 3", []),
            (
                "two seats swapped",
                "1000 shows 3,1001 shows 1",
                [
                    "the seat of actor 1000 shows 3 kills, where the result gave it 1",
                    "the seat of actor 1001 shows 1 kills, where the result gave it 3",
                ],
            ),
            ("a member the result does not name", "1005 shows 7", []),
        ]
        for case, seats, faults in table:
            with self.subTest(case):
                lines = "".join("[20261230 22:00:01] Room seat of actor %s kills\n" % seat for seat in seats.split(","))
                self.assertEqual(faults, play_morvask.seat_faults(self.RESULT + lines))

    def test_seats_before_any_result_and_the_latest_result_count(self):
        before = "[20261230 21:59:00] Room seat of actor 1000 shows 0 kills\n"
        later = "[20261230 22:10:00] Battle result of room 12: outcome 0, kills 1000:2\n"
        seat = "[20261230 22:10:01] Room seat of actor 1000 shows 2 kills\n"
        self.assertEqual([], play_morvask.seat_faults(before + self.RESULT + later + seat))


class ShownObjectTests(unittest.TestCase):
    def test_a_shot_must_show_what_its_line_names_and_not_what_it_names_after_a_bang(self):
        cases = [
            ("shown as named", "arena Name Label of actor 1001", ["Name Label of actor 1001"], []),
            (
                "not shown though named",
                "arena Name Label of actor 1001",
                ["Name Label of actor 1002"],
                ["the shot arena does not show Name Label of actor 1001"],
            ),
            ("gone as named", "arena !Name Label of actor 1002", ["Name Label of actor 1001"], []),
            (
                "still shown though named gone",
                "arena !Name Label of actor 1002",
                ["Name Label of actor 1001", "Name Label of actor 1002"],
                ["the shot arena shows Name Label of actor 1002"],
            ),
            (
                "a shot never taken cannot tell",
                "arena !Name Label of actor 1002",
                None,
                ["the shot arena lists no objects"],
            ),
        ]
        for name, line, objects, faults in cases:
            with self.subTest(name):
                folder = tempfile.mkdtemp(prefix="shown objects ")
                self.addCleanup(shutil.rmtree, folder)
                with open(os.path.join(folder, "room.shows"), "w", encoding="utf-8") as shows:
                    shows.write("# the arena's labels\n" + line + "\n")
                if objects is not None:
                    with open(os.path.join(folder, "arena.objects"), "w", encoding="utf-8") as listed:
                        listed.write("".join(o + "\n" for o in objects))
                self.assertEqual(faults, play_morvask.shown_faults(os.path.join(folder, "room.play"), folder))


class OpenedPageTests(unittest.TestCase):
    def test_the_pages_opened_are_those_the_script_names_in_order(self):
        first, second = "https://www.morvask.example/en/", "https://www.morvask.example/ko/"
        cases = [
            ("none named, none opened", None, [], True),
            ("none named, one opened", None, [first], False),
            ("one named and opened", [first], [first], True),
            ("one named, none opened", [first], [], False),
            ("two named, opened the other way round", [first, second], [second, first], False),
        ]
        for name, listed, opened, passes in cases:
            with self.subTest(name):
                folder = tempfile.mkdtemp(prefix="opened pages ")
                self.addCleanup(shutil.rmtree, folder)
                script = os.path.join(folder, "road.play")
                if listed is not None:
                    with open(os.path.join(folder, "road.opens"), "w", encoding="utf-8") as named:
                        named.write("# the home screen's web page\n" + "".join(a + "\n" for a in listed))
                program = os.path.join(play_morvask.opener(folder), "xdg-open")
                for address in opened:
                    subprocess.run([program, address], check=True)
                self.assertEqual(passes, not play_morvask.opened_faults(script, folder))
                self.assertEqual(
                    [],
                    play_morvask.opened_faults(os.path.join(folder, "again.play"), folder),
                    "the record is taken for the next run",
                )


class PublisherTests(unittest.TestCase):
    def test_the_run_of_a_restart_script_meets_the_description_s_again_answers(self):
        folder = tempfile.mkdtemp(prefix="publisher ")
        self.addCleanup(shutil.rmtree, folder)
        description = os.path.join(folder, "servers.json")
        with open(description, "w", encoding="utf-8") as out:
            json.dump(
                {
                    "init.json": {"IS_UPDATE": 0},
                    "data.json": {},
                    "pictures": {},
                    "again": {
                        "login.txt": "player|LOGIN|/main|secret",
                        "init.json": {"IS_UPDATE": 2, "TARGET_URL": "{base}/update"},
                    },
                },
                out,
            )
        # The first run finds no login (the check's answer is missing) and no update; the second both.
        for again, login, update in [(False, None, 0), (True, "player|LOGIN|/main|secret", 2)]:
            with self.subTest(again=again):
                processes, settings = play_morvask.start_publisher(description, folder, again)
                try:
                    base = dict(entry.split("=", 1) for entry in settings["MORVASK_PUBLISHER_SERVERS"].split(","))[
                        "Portal"
                    ]
                    try:
                        answer = urllib.request.urlopen(base + "/phone_login/check.php", b"phone_string=x").read()
                    except urllib.error.HTTPError as error:
                        answer = None if error.code == 404 else error
                    self.assertEqual(login, answer.decode() if answer else answer)
                    init = json.loads(urllib.request.urlopen(base + "/banner/init", b"APP_ID=1").read())
                    self.assertEqual(update, init["IS_UPDATE"])
                    if update:
                        self.assertEqual(base + "/update", init["TARGET_URL"])
                finally:
                    for process in processes:
                        process.stdin.close()
                        process.wait(timeout=10)


class DesktopTests(unittest.TestCase):
    def test_the_windows_named_morvask_are_read_from_the_root_s_children_with_their_places(self):
        tree = (
            "xwininfo: Window id: 0x3d3 (the root window) (has no name)\n\n  Root window id: 0x3d3\n"
            "  Parent window id: 0x0 (none)\n     3 children:\n"
            '     0x200002 "Morvask": ()  212x100+534+308  +534+308\n'
            '     0x400001 "Morvask": ("morvask" "morvask")  960x640+160+192  +160+192\n'
            '     0x600001 "Morvask helper": ()  10x10+-5+0  +-5+0\n'
            "     0x800001 (has no name): ()  1x1+-1+-1  +-1+-1\n"
        )
        self.assertEqual(
            [("0x200002", 534, 308, 212, 100), ("0x400001", 160, 192, 960, 640)], play_morvask.dialog_candidates(tree)
        )


if __name__ == "__main__":
    unittest.main()
