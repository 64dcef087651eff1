"""The item icons' paths, frames and prefabs as the generator writes them from a small item table."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "item-icons.py")

CATEGORIES = "enum ItemCategory { Weapon = 0, Helmet = 1, Accessory = 5, HealthPotion = 7 }"
RACES = "enum eRaceID { R_None = 0, R_Warrior = 1, R_Ranger = 2 }"
VARIANTS = 'static readonly string SuffixCharacters = "AB";'
# Type, name key, group, category, min, max, race, level, duration, usable, stack, price, grade, item level.
ROWS = [
    "100000\titem_100000\tWeapons\t0\t5\t10\t1\t1\t0\tno\t1\t2\t0\t2\t1.0\tno\tyes\tno\t-",
    "100001\titem_100000_A\tWeapons\t0\t5\t10\t1\t1\t0\tno\t1\t2\t1\t2\t1.0\tno\tyes\tno\t-",
    "110000\titem_110000_C\tHelmets\t1\t1\t1\t2\t0\t0\tno\t1\t1\t1\t1\t0\tno\tyes\tno\t-",
    "950010\titem_950010_B\tRings\t5\t0\t0\t0\t0\t0\tno\t1\t1\t2\t1\t0\tno\tyes\tno\t-",
    "900001\titem_900001\tPotions\t7\t40\t40\t0\t0\t0\tno\t5\t25\t0\t0\t0\tno\tno\tno\t-",
]


def run(tool, *arguments):
    return subprocess.run([sys.executable, tool] + list(arguments), capture_output=True, text=True)


class ItemIconTests(unittest.TestCase):
    def generate(self, fill=None):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in (
                ("Def.cs", CATEGORIES),
                ("Race.cs", RACES),
                ("Manager.cs", VARIANTS),
                ("items.tsv", "# a comment\n" + "\n".join(ROWS) + "\n"),
            ):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as written:
                    written.write(text)
            description = {
                "firstId": 100,
                "folder": "Icons/",
                "shader": 5,
                "scripts": {"UIButton": 6},
                "items": "items.tsv",
                "categories": "Def.cs",
                "races": "Race.cs",
                "variants": "Manager.cs",
                "size": [56, 56],
                "cell": 24,
                "border": 3,
                "fill": fill
                or {"Weapon": [1, 2, 3], "Helmet": [4, 5, 6], "Accessory": [7, 8, 9], "HealthPotion": [10, 11, 12]},
                "grades": [[100, 100, 100], [0, 200, 0]],
            }
            source, output = os.path.join(folder, "icons.json"), os.path.join(folder, "out.json")
            with open(source, "w", encoding="utf-8") as written:
                json.dump(description, written)
            result = run(ICONS, source, output)
            if result.returncode != 0:
                return None, result.stderr
            with open(output, encoding="utf-8") as read:
                return json.load(read), ""

    def test_every_item_finds_its_icon_by_the_shops_path_and_a_prefab_stands_for_a_frame(self):
        made, _ = self.generate()
        paths = made["resources"]
        # Equipment by category and class, its variant letter cut; accessories by category; the
        # rest by name key whole.
        self.assertEqual(
            {
                "Icons/Weapon/R_Warrior/item_100000_icon",
                "Icons/Helmet/R_Ranger/item_110000_C_icon",
                "Icons/Accessory/item_950010_icon",
                "Icons/HealthPotion/item_900001_icon",
            },
            set(paths),
        )
        cells = [o for o in made["objects"] if o["class"] == "Texture2D"][0]["atlas"]["cells"]
        self.assertEqual({"icon-0-0", "icon-0-1", "icon-1-1", "icon-5-2", "icon-7-0"}, {c["name"] for c in cells})
        grade_one = next(c for c in cells if c["name"] == "icon-1-1")
        self.assertEqual(
            [[0, 200, 0, 255], [4, 5, 6, 255]], grade_one["colors"], "the grade's border, the category's fill"
        )
        self.assertEqual(
            [0, 200, 0, 255],
            next(c for c in cells if c["name"] == "icon-5-2")["colors"][0],
            "a grade past the list takes its last colour",
        )
        prefabs = [
            o for o in made["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"].startswith("Icon ")
        ]
        self.assertEqual(len(cells), len(prefabs), "one prefab a frame")

    def test_a_category_without_a_fill_colour_is_refused_by_name(self):
        made, error = self.generate(fill={"Weapon": [1, 2, 3]})
        self.assertIsNone(made)
        self.assertIn("no fill colour for category", error)


if __name__ == "__main__":
    unittest.main()
