#!/usr/bin/env python3
"""The layers' check: the faults it finds in small builds, and the page it writes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers.py")

LAYERS = """
layer low: the bottom
Base
Kit
layer high: the top
Top
Side
"""

# target: (folder, links)
BUILD = {
    "Base": ("Core", []),
    "Kit": ("Tools", ["Base"]),
    "Top": ("Core", ["Kit"]),
    "Side": ("Extra", ["Top"]),
    "BaseTests": ("Core/tests", ["Top"]),
    "BaseLinkCheck": ("", ["Base"]),
}


def run(layers, build):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(root, "cmake", "Layers.txt"), "w", encoding="utf-8") as f:
            f.write(layers)
        out = os.path.join(root, "build")
        os.makedirs(os.path.join(out, "layering"))
        for target, (folder, links) in build.items():
            with open(os.path.join(out, "layering", target + ".txt"), "w", encoding="utf-8") as f:
                f.write("folder %s\n" % os.path.join(root, folder))
                f.writelines("links %s\n" % link for link in links)
        result = subprocess.run([sys.executable, CHECK, root, out], capture_output=True, text=True)
        with open(os.path.join(out, "layers.md"), encoding="utf-8") as f:
            return result, f.read()


def changed(**targets):
    build = dict(BUILD)
    build.update(targets)
    return build


class LayerCheckTests(unittest.TestCase):
    def test_a_sound_build_passes_and_its_page_lists_layers_folders_and_targets(self):
        split = LAYERS + "split Core: the base below, the top above\n"
        result, page = run(split, BUILD)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("## 1. low\n\nThe bottom.\n", page)
        self.assertIn("| `Core` | `Base` |\n| `Tools` | `Kit` |", page)
        self.assertIn("## 2. high", page)
        self.assertIn("| `Core` | `Top` |\n| `Extra` | `Side` |", page)
        self.assertIn("- `Core`: the base below, the top above.", page)
        self.assertNotIn("BaseTests", page)

    def test_faults_are_found(self):
        split = LAYERS + "split Core: the base below, the top above\n"
        cases = [
            ("a folder of two layers not split is a cycle", LAYERS, BUILD, "the folders Core, Tools reach one another"),
            (
                "a link upwards",
                split,
                changed(Kit=("Tools", ["Base", "Side"])),
                "Kit (low) links Side of the higher layer high",
            ),
            ("a target in no layer", split, changed(Loose=("Extra", ["Base"])), "Loose (Extra) is in no layer"),
            ("a table's target the build lacks", split + "Gone\n", BUILD, "the table's Gone is no target of the build"),
            ("a target twice", split + "layer higher: more\nTop\n", BUILD, "Top is in layer high already"),
            ("a line of no kind", split + "what: is this\n", BUILD, "neither a layer"),
            (
                "a cycle within a layer",
                split,
                changed(Top=("Core", ["Kit", "Side"])),
                "the folders Core (high), Extra reach one another",
            ),
            (
                "a split of one layer",
                split + "split Extra: needless\n",
                BUILD,
                "the split folder Extra holds targets of one layer only",
            ),
            (
                "an allowed cycle that is none",
                split + "cycle Core Extra: once\n",
                BUILD,
                "the allowed cycle of Core, Extra is no cycle",
            ),
            (
                "a target kept apart reached through another",
                split + "apart Side Kit: the top stays clear\n",
                BUILD,
                "Side reaches Kit, which the table keeps apart from it: Side -> Top -> Kit",
            ),
            (
                "a target kept apart that the build lacks",
                split + "apart Gone Kit: none\n",
                BUILD,
                "the table keeps Gone apart, which is no target of the build",
            ),
        ]
        for what, layers, build, message in cases:
            with self.subTest(what):
                result, _ = run(layers, build)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(message, result.stdout)

    def test_an_allowed_cycle_passes(self):
        split = LAYERS + "split Core: the base below, the top above\ncycle Core Extra: they serve each other\n"
        result, page = run(split, changed(Top=("Core", ["Kit", "Side"])))
        self.assertEqual(0, result.returncode, result.stdout)
        self.assertIn("- `Core`, `Extra`: they serve each other.", page)

    def test_targets_kept_apart_that_do_not_reach_each_other_pass(self):
        split = LAYERS + "split Core: the base below, the top above\napart Kit Top Side: the kit serves the top\n"
        result, page = run(split, BUILD)
        self.assertEqual(0, result.returncode, result.stdout)
        self.assertIn("- `Kit` reaches none of `Top`, `Side`: the kit serves the top.", page)


if __name__ == "__main__":
    unittest.main()
