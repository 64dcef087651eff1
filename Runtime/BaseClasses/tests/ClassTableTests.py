#!/usr/bin/env python3
"""The class list's generator: what it writes from a small table, and the tables it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "generate-class-table.py")

SMALL = """
# a comment line
0  Object    -         ZiruzBaseClasses  Runtime/BaseClasses/BaseObject.h
18 Editor    Object    ZiruzBaseClasses  Runtime/BaseClasses/EditorExtension.h
2  Part      Editor    ZiruzBaseClasses  Runtime/BaseClasses/GameObject.h
25 Drawer    Part      ZiruzPlainClasses Runtime/BaseClasses/PlainClasses.h  plain,abstract
23 Box       Drawer    ZiruzPlainClasses Runtime/BaseClasses/PlainClasses.h  plain,skip-tracking
154 Ground   Part      ZiruzDynamics     Runtime/Dynamics/UnbuiltColliders.h plain,track-again
"""


def run(table):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ClassTable.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(table)
        out = os.path.join(folder, "out")
        result = subprocess.run([sys.executable, GENERATOR, path, out], capture_output=True, text=True)
        files = {}
        generated = os.path.join(out, "Runtime", "BaseClasses")
        if os.path.isdir(generated):
            for name in os.listdir(generated):
                with open(os.path.join(generated, name), encoding="utf-8") as f:
                    files[name] = f.read()
        return result, files


class ClassTableTests(unittest.TestCase):
    def test_a_small_table_gives_ids_lists_registration_and_libraries(self):
        result, files = run(SMALL)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("ZiruzBaseClasses;ZiruzPlainClasses;ZiruzDynamics", result.stdout)
        ids = files["ClassIDs.h"]
        order = [
            ids.index("k%sClassID = %d," % pair)
            for pair in (("Object", 0), ("Part", 2), ("Editor", 18), ("Box", 23), ("Drawer", 25), ("Ground", 154))
        ]
        self.assertEqual(sorted(order), order, "the enum runs by ID")
        self.assertIn("kPlayerClassIDCount = 155,", ids)
        plain = files["PlainClassList.h"]
        self.assertIn(
            "#define ZIRUZ_PLAIN_CLASSES_PlainClasses(PLAIN) \\\n"
            "    PLAIN(Drawer, Part, true, kInheritTracking) \\\n"
            "    PLAIN(Box, Drawer, false, kSkipTracking)\n",
            plain,
        )
        self.assertIn(
            "#define ZIRUZ_PLAIN_CLASSES_UnbuiltColliders(PLAIN) \\\n" "    PLAIN(Ground, Part, false, kTrackAgain)\n",
            plain,
        )
        registration = files["RegisterAllClasses.cpp"]
        calls = [line.strip() for line in registration.splitlines() if "RegisterClassCallbacks<" in line]
        self.assertEqual(
            ["RegisterClassCallbacks<%s>();" % name for name in ("Editor", "Part", "Drawer", "Box", "Ground")],
            calls,
            "the table's order, without the root",
        )
        self.assertIn("static_assert(std::is_same_v<Box::Super, Drawer> && Box::kClassID == kBoxClassID,", registration)
        self.assertIn('#include "Runtime/Dynamics/UnbuiltColliders.h"', registration)
        self.assertNotIn("BaseObject.h", registration)

    def test_faulty_tables_are_refused_with_the_line_at_fault(self):
        root = "0 Object - ZiruzBaseClasses Runtime/BaseClasses/BaseObject.h\n"
        cases = [
            ("", "the first line is the root class"),
            ("1 GameObject Object ZiruzBaseClasses Runtime/BaseClasses/GameObject.h\n", "the first line is the root"),
            (root + "1 GameObject Object ZiruzBaseClasses\n", "line 2: expected ID, name"),
            (root + "x GameObject Object ZiruzBaseClasses Runtime/A.h\n", "line 2: the class ID 'x' is not a number"),
            (
                root + "1 Game-Object Object ZiruzBaseClasses Runtime/A.h\n",
                "line 2: 'Game-Object' or 'Object' is no class",
            ),
            (root + "1 GameObject Object BaseClasses Runtime/A.h\n", "line 2: 'BaseClasses' is no library"),
            (root + "1 GameObject Object ZiruzBaseClasses Runtime/A.cpp\n", "line 2: 'Runtime/A.cpp' is no header"),
            (root + "1 GameObject Object ZiruzBaseClasses Runtime/A.h plain,shiny\n", "line 2: unknown flags shiny"),
            (
                root + "1 GameObject Object ZiruzBaseClasses Runtime/A.h abstract\n",
                "line 2: only a plain class takes flags",
            ),
            (
                root + "1 GameObject Object ZiruzBaseClasses Runtime/A.h plain,skip-tracking,track-again\n",
                "line 2: a class is tracked one way",
            ),
            (
                root
                + "1 GameObject Object ZiruzBaseClasses Runtime/A.h\n1 Component Object ZiruzBaseClasses Runtime/A.h\n",
                "line 3: ID 1 belongs to GameObject",
            ),
            (
                root
                + "1 GameObject Object ZiruzBaseClasses Runtime/A.h\n2 GameObject Object ZiruzBaseClasses Runtime/A.h\n",
                "line 3: GameObject is on line 2 already",
            ),
            (
                root
                + "2 Behaviour Component ZiruzGameCode Runtime/B.h\n3 Component Object ZiruzBaseClasses Runtime/A.h\n",
                "line 2: the base Component of Behaviour comes later or not at all",
            ),
            (
                root
                + "1 Sky Object ZiruzPlainClasses Runtime/A/Plain.h plain\n2 Sea Object ZiruzDynamics Runtime/B/Plain.h plain\n",
                "line 3: two headers of plain classes share the name ZIRUZ_PLAIN_CLASSES_Plain",
            ),
        ]
        for table, message in cases:
            with self.subTest(message=message):
                result, files = run(table)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(message, result.stderr)
                self.assertEqual({}, files, "a refused table writes nothing")


if __name__ == "__main__":
    unittest.main()
