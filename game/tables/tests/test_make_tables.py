#!/usr/bin/env python3
"""The table generator's reading of its sources: what it expands, and what it refuses with the line
that is wrong. Usage: test_make_tables.py <folder of make_tables.py>"""
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
import make_tables  # noqa: E402

COLUMNS = make_tables.INTEGER_COLUMNS + make_tables.FLOAT_COLUMNS


def monster_source(overrides=None, header="table 91 FillTable12"):
    lines = [header]
    for column in COLUMNS:
        lines.append("%s %s" % (column, (overrides or {}).get(column, "1")))
    return "\n".join(lines) + "\n"


def text_source(lines):
    return "# texts\n" + "".join(line + "\n" for line in lines)


class Source:
    def __init__(self, text):
        self.text = text

    def __enter__(self):
        handle, self.path = tempfile.mkstemp()
        with os.fdopen(handle, "w", encoding="utf-8", newline="") as f:
            f.write(self.text)
        return self.path

    def __exit__(self, *exc):
        os.unlink(self.path)


class MonsterSourceTests(unittest.TestCase):
    def read(self, text):
        with Source(text) as path:
            return make_tables.read_monsters(path)

    def test_bands_and_levels_expand_to_forty_values(self):
        levels = " ".join(str(n) for n in range(100, 140))
        tables = self.read(monster_source({"attack": levels, "moveSpeed": "2.3, 1.84 from 11, 0.5 from 40"}))
        columns = tables[0]["columns"]
        self.assertEqual([str(n) for n in range(100, 140)], columns["attack"])
        self.assertEqual(["2.3"] * 10 + ["1.84"] * 29 + ["0.5"], columns["moveSpeed"])
        self.assertEqual((91, "FillTable12"), (tables[0]["key"], tables[0]["filler"]))

    def test_faults_are_refused_with_their_line(self):
        cases = [
            ("a level out of order", monster_source({"moveSpeed": "1, 2 from 20, 3 from 10"}), "does not follow"),
            ("a band past the last level", monster_source({"moveSpeed": "1, 2 from 41"}), "does not follow"),
            ("a band at level 1", monster_source({"moveSpeed": "1, 2 from 1"}), "does not follow"),
            ("a float in an integer column", monster_source({"hp": "1.5"}), "not an integer"),
            ("a long decimal", monster_source({"moveSpeed": "2.2999999523"}), "shortest form"),
            ("no number", monster_source({"defence": "high"}), "not a single-precision value"),
            ("a band without its level", monster_source({"defence": "1, 2"}), "not 'value from level'"),
            ("a missing column", monster_source().replace("evadeChance 1\n", ""), "lacks evadeChance"),
            ("an unknown column", monster_source() + "speed 1\n", "no column"),
            ("a column twice", monster_source() + "hp 2\n", "twice in one table"),
            ("a key twice", monster_source() + monster_source(header="table 91 FillTable13"), "key stands twice"),
            ("a column before a table", "hp 1\n" + monster_source(), "before the first table"),
            ("carriage returns", monster_source().replace("\n", "\r\n"), "carriage returns"),
        ]
        for name, text, message in cases:
            line = message not in ("key stands twice", "carriage returns")
            with self.subTest(name):
                with self.assertRaises(make_tables.SourceError) as caught:
                    self.read(text)
                self.assertIn(message, str(caught.exception))
                where = r"/\S+:\d+: " if line else r"/\S+: "
                self.assertRegex(str(caught.exception), "^" + re.escape(tempfile.gettempdir()) + where)


class TextSourceTests(unittest.TestCase):
    def read(self, lines, count=2):
        saved = make_tables.TEXT_COUNT
        make_tables.TEXT_COUNT = count
        try:
            with Source(text_source(lines)) as path:
                return make_tables.read_texts(path)
        finally:
            make_tables.TEXT_COUNT = saved

    def test_stored_form_is_padded_base64_of_utf16le(self):
        self.assertEqual("QQBCAA==", make_tables.stored("AB"))
        self.assertEqual("", make_tables.stored(""))
        self.assertEqual("PdgA3g==", make_tables.stored("\U0001F600"))

    def test_faults_are_refused_with_their_line(self):
        good = "b\t2\t2\t2\t2\t2"
        cases = [
            ("a missing cell", ["a\t1\t1\t1\t1", good], "5 cells"),
            ("a key twice", ["b\t1\t1\t1\t1\t1", good], "stands twice"),
            ("a key with a space", ["a b\t1\t1\t1\t1\t1", good], "letters, digits and underscores"),
            ("a decomposed text", ["a\t\u1100\u1161\t1\t1\t1\t1", good], "not in NFC"),
            ("too few lines", [good], "1 entries, not 2"),
        ]
        for name, lines, message in cases:
            with self.subTest(name):
                with self.assertRaises(make_tables.SourceError) as caught:
                    self.read(lines)
                self.assertIn(message, str(caught.exception))


SKILLS = (
    "active 0 2 7 200 1 1 0 0 0 0 100 1.05 no\n"
    "tier 0 100 200 400 600 1100 1 3 4 6 11 5 6 7 8 9\n"
    "passive 1008 2 0 20 40 60 80 100 120 140 160 180 200\n"
)


class SkillSourceTests(unittest.TestCase):
    def read(self, text):
        with Source(text) as path:
            return make_tables.read_skills(path)

    def test_rows_are_written_as_the_game_reads_them(self):
        with Source(SKILLS) as path:
            code = make_tables.write_skills(path, None)
        self.assertIn("new object[] { 0, 2, 7, 200, 1, 1, 0, 0, 0f, 0, 100, 1.05f, false },", code)
        self.assertIn("new[] { 100, 200, 400, 600, 1100, 1, 3, 4, 6, 11, 5, 6, 7, 8, 9 },", code)
        self.assertIn("new[] { 1008, 2, 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 },", code)

    def test_faults_are_refused_with_their_line(self):
        cases = [
            ("a cell short", SKILLS.replace(" 1.05 no", " no"), "12 cells, not 13"),
            ("a negative price", SKILLS.replace("7 200 1", "7 -200 1"), "not a count"),
            ("a float for a price", SKILLS.replace("7 200 1", "7 200.5 1"), "not a count"),
            ("a long decimal", SKILLS.replace("1.05", "1.0499999523"), "shortest form"),
            ("a flag of another word", SKILLS.replace(" no\n", " true\n"), "not yes or no"),
            ("a tier short", SKILLS.replace(" 8 9\n", " 8\n"), "14 prices, not 15"),
            ("a tier out of order", SKILLS.replace("tier 0", "tier 1"), "does not follow"),
            ("an unknown tier", SKILLS.replace("passive 1008 2 0", "passive 1008 2 4"), "names the tier 4"),
            ("a skill twice", SKILLS + SKILLS.splitlines(True)[2], "stands twice"),
            ("an unknown row", SKILLS + "bonus 1\n", "not active, tier or passive"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                with self.assertRaises(make_tables.SourceError) as caught:
                    self.read(text)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
