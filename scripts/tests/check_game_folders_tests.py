#!/usr/bin/env python3
"""The game folders' check: which uses of another folder's types it finds."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-game-folders.py")

ORDER = "data:\ntables: data\ntween:\n"
DATA = {
    "data/Store.cs": "public class Store { public class Row {} }\n",
    "data/Kinds.cs": "namespace Game.Kinds\n{\n    public enum Rank { Low }\n}\n",
    "tables/Table.cs": "public class Table { Store store; }\n",
}


def run(order, files):
    with tempfile.TemporaryDirectory() as game:
        with open(os.path.join(game, "FolderOrder.txt"), "w", encoding="utf-8") as f:
            f.write(order)
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(game, name)), exist_ok=True)
            with open(os.path.join(game, name), "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, game], capture_output=True, text=True)


def scripts(**more):
    files = dict(DATA)
    files.update({name.replace("__", "/") + ".cs": text for name, text in more.items()})
    return files


class GameFolderTests(unittest.TestCase):
    def test_uses_the_order_allows_pass(self):
        result = run(ORDER, scripts(tween__Ease="public class Ease { Row row; }  // Store\n"))
        self.assertEqual(0, result.returncode, result.stdout)

    def test_uses_against_the_order_fail(self):
        cases = [
            (
                "a type of a folder not allowed",
                ORDER,
                scripts(tween__Ease="class Ease { Store s; }\n"),
                "tween/Ease.cs uses Store of game/data, which game/tween may not use",
            ),
            (
                "a type of a namespace the script uses",
                ORDER,
                scripts(tween__Ease="using Game.Kinds;\nclass Ease { Rank r; }\n"),
                "tween/Ease.cs uses Rank of game/data",
            ),
            (
                "a type named through its namespace",
                ORDER,
                scripts(tween__Ease="class Ease { Game.Kinds.Rank r; }\n"),
                "tween/Ease.cs uses Rank of game/data",
            ),
            (
                "a folder missing from the order",
                ORDER,
                scripts(effects__Glow="class Glow {}\n"),
                "game/effects is not in FolderOrder.txt",
            ),
            (
                "an allowance no script needs",
                ORDER + "allow tween Store data: once\n",
                DATA,
                "allows game/tween to use Store of game/data, which it does not",
            ),
            (
                "a later folder's type in an earlier one",
                ORDER,
                scripts(data__Load="class Load { Table t; }\n"),
                "data/Load.cs uses Table of game/tables, which game/data may not use",
            ),
        ]
        for what, order, files, message in cases:
            with self.subTest(what):
                result = run(order, files)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(message, result.stdout)

    def test_names_that_are_no_use_of_the_folder_pass(self):
        cases = [
            ("a namespace's type without the namespace", "class Ease { Rank r; }\n"),
            ("a nested type's name", "class Ease { Row r; }\n"),
            ("a comment and a string", 'class Ease { /* Store */ string s = "Store"; }\n'),
            ("a name two folders declare", "class Ease { Twin t; }\nclass Twin {}\n"),
        ]
        for what, text in cases:
            with self.subTest(what):
                files = scripts(tween__Ease=text, data__Twin="class Twin {}\n")
                result = run(ORDER, files)
                self.assertEqual(0, result.returncode, result.stdout)

    def test_an_allowed_use_passes(self):
        order = ORDER + "allow tween Store data: the ease reads the store\n"
        result = run(order, scripts(tween__Ease="class Ease { Store s; }\n"))
        self.assertEqual(0, result.returncode, result.stdout)


if __name__ == "__main__":
    unittest.main()
