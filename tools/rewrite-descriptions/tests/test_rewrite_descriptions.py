"""The descriptions' rewriting as the build configures it: objects left out with the components that
named them, fields set, objects copied, the demo put together with the game's boot first, and the
faults refused with the file they are in."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rewrite-descriptions.py")


def run(*arguments):
    return subprocess.run([sys.executable, TOOL] + list(arguments), capture_output=True, text=True)


class Folder:
    """A temporary folder to write descriptions in and read the outputs from."""

    def __init__(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.path = self.temporary.name

    def __call__(self, *names):
        return os.path.join(self.path, *names)

    def write(self, name, content):
        os.makedirs(os.path.dirname(self(name)), exist_ok=True)
        with open(self(name), "w", encoding="utf-8") as written:
            written.write(content if isinstance(content, str) else json.dumps(content))
        return self(name)

    def read(self, name):
        with open(self(name), encoding="utf-8") as read:
            return json.load(read)

    def text(self, name):
        with open(self(name), encoding="utf-8") as read:
            return read.read()


def game_object(identifier, *components):
    return {
        "id": identifier,
        "class": "GameObject",
        "fields": {"m_Name": "o%d" % identifier, "m_Component": [{"first": 4, "second": c} for c in components]},
    }


class LeaveOutTests(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()
        self.addCleanup(self.folder.temporary.cleanup)
        self.scene = self.folder.write(
            "in/scene.json",
            {
                "externals": ["a.assets"],
                "objects": [
                    game_object(1, 2, 3, 4),
                    {"id": 2, "class": "Transform", "fields": {"m_GameObject": 1}},
                    {"id": 3, "class": "MonoBehaviour", "fields": {"m_GameObject": 1}},
                    {"id": 4, "class": "MonoScript", "fields": {}},
                    {"id": 5, "class": "Shader", "text": "../shaders/Lit.shader", "fields": {}},
                    {"id": 6, "class": "TextAsset", "text": "/kept/as/named.txt", "fields": {}},
                    {"id": 7, "class": "Font", "bmfont": {"charactersOf": "texts.tsv"}, "fields": {}},
                    {"id": 8, "class": "NavMesh", "navmesh": {"file": "@MESH@"}, "fields": {}},
                ],
            },
        )

    def test_the_classes_matched_go_and_so_do_the_components_that_named_them(self):
        other = self.folder.write(
            "in/other.json", {"objects": [game_object(10, 11), {"id": 11, "class": "MonoManager"}]}
        )
        result = run(
            "-DMESH=/built/mesh",
            "leave-out",
            "^Mono(Behaviour|Manager)$",
            self.scene,
            self.folder("out/scene.json"),
            other,
            self.folder("out/other.json"),
        )
        self.assertEqual(0, result.returncode, result.stderr)
        scene = self.folder.read("out/scene.json")
        self.assertEqual([1, 2, 4, 5, 6, 7, 8], [o["id"] for o in scene["objects"]])
        self.assertEqual([2, 4], [c["second"] for c in scene["objects"][0]["fields"]["m_Component"]])
        self.assertEqual(["a.assets"], scene["externals"])
        self.assertEqual([game_object(10)], self.folder.read("out/other.json")["objects"])
        self.assertEqual([self.scene, other], result.stdout.splitlines())

    def test_files_named_relative_to_the_description_are_named_in_full_and_placeholders_filled(self):
        result = run('-DMESH=/built/"mesh"\\', "leave-out", "^$", self.scene, self.folder("out/scene.json"))
        self.assertEqual(0, result.returncode, result.stderr)
        by_id = {o["id"]: o for o in self.folder.read("out/scene.json")["objects"]}
        self.assertEqual(self.folder("shaders/Lit.shader"), by_id[5]["text"])
        self.assertEqual("/kept/as/named.txt", by_id[6]["text"])
        self.assertEqual(self.folder("in/texts.tsv"), by_id[7]["bmfont"]["charactersOf"])
        self.assertEqual('/built/"mesh"\\', by_id[8]["navmesh"]["file"])

    def test_a_placeholder_given_no_value_is_refused_by_the_output_it_would_be_in(self):
        result = run("leave-out", "^$", self.scene, self.folder("out/scene.json"))
        self.assertEqual(1, result.returncode)
        self.assertIn("%s: @MESH@ is given no value" % self.folder("out/scene.json"), result.stderr)

    def test_an_unchanged_output_is_left_alone_and_a_changed_one_written(self):
        arguments = ["-DMESH=/m", "leave-out", "^Font$", self.scene, self.folder("out/scene.json")]
        self.assertEqual(0, run(*arguments).returncode)
        os.utime(self.folder("out/scene.json"), (1000, 1000))
        self.assertEqual(0, run(*arguments).returncode)
        self.assertEqual(1000, os.stat(self.folder("out/scene.json")).st_mtime)
        arguments[2] = "^Shader$"
        self.assertEqual(0, run(*arguments).returncode)
        self.assertNotEqual(1000, os.stat(self.folder("out/scene.json")).st_mtime)
        self.assertNotIn(5, [o["id"] for o in self.folder.read("out/scene.json")["objects"]])


class SetFieldAndCopyTests(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()
        self.addCleanup(self.folder.temporary.cleanup)

    def test_every_object_of_the_class_has_the_field_set_to_the_value(self):
        scene = self.folder.write(
            "scene.json",
            {
                "objects": [
                    {"id": 1, "class": "Camera", "fields": {"m_RenderingPath": 1, "m_Depth": 0}},
                    {"id": 2, "class": "Light", "fields": {"m_RenderingPath": 1}},
                    {"id": 3, "class": "Camera", "fields": {}},
                ]
            },
        )
        result = run("set-field", "Camera", "m_RenderingPath", "0", scene, self.folder("out.json"))
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(
            [{"m_RenderingPath": 0, "m_Depth": 0}, {"m_RenderingPath": 1}, {"m_RenderingPath": 0}],
            [o["fields"] for o in self.folder.read("out.json")["objects"]],
        )

    def test_the_objects_of_the_id_range_follow_the_others_their_files_named_in_full(self):
        source = self.folder.write(
            "demo/scene.json",
            {
                "objects": [
                    game_object(99),
                    game_object(100),
                    {"id": 150, "class": "Shader", "text": "Kit.shader"},
                    game_object(200),
                    game_object(201),
                ]
            },
        )
        into = self.folder.write("managers.json", {"externals": [], "objects": [{"id": 1, "class": "TimeManager"}]})
        result = run("copy-objects", "100", "200", source, into, self.folder("out/scene.json"))
        self.assertEqual(0, result.returncode, result.stderr)
        scene = self.folder.read("out/scene.json")
        self.assertEqual([1, 100, 150, 200], [o["id"] for o in scene["objects"]])
        self.assertEqual(self.folder("demo/Kit.shader"), scene["objects"][2]["text"])
        self.assertEqual([], scene["externals"])
        self.assertIn(self.folder("demo/Kit.shader"), result.stdout.splitlines())


class BootFirstDemoTests(unittest.TestCase):
    """A small demo put together as the build puts the game's: every output and what it is made of."""

    def setUp(self):
        self.folder = folder = Folder()
        self.addCleanup(folder.temporary.cleanup)
        folder.write(
            "demo/mainData.json",
            {
                "externals": ["library/resources"],
                "objects": [
                    {"id": 1, "class": "TimeManager", "fields": {"m_Step": 0.02}},
                    {"id": 2, "class": "TagManager", "fields": {"tags": ["demo"]}},
                    game_object(3, 4, 1),
                    {"id": 4, "class": "Transform", "fields": {}},
                    {"id": 5, "class": "Shader", "text": "shaders/A.shader"},
                ],
            },
        )
        self.copied = {}
        for name in ("level0.json", "level1.json", "sharedassets0.json", "bootassets.json"):
            # Written as they are: spacing the rewriting would not keep.
            self.copied[name] = folder.write("demo/" + name, '{"objects":  [{"id": 9, "class": "%s"}]}\n' % name)
        self.boot = folder.write(
            "demo/boot.json",
            {
                "objects": [
                    {"id": 20, "class": "TagManager", "fields": {"tags": ["boot"]}},
                    {"id": 21, "class": "ResourceManager", "fields": {"m_Container": []}},
                    {"id": 22, "class": "TextAsset", "text": "../game/Config.txt", "fields": {}},
                    {"id": 23, "class": "Font", "bmfont": {"charactersOf": "../game/texts.tsv"}, "fields": {}},
                ]
            },
        )
        folder.write("screens/resources.json", {"UI/Panel": 30, "UI/Dialog": 31})
        for name in ("title", "menu", "loading"):
            folder.write(
                "screens/%s.json" % name,
                {"externals": ["sharedassets0.assets", "library/x"], "objects": [game_object(40)]},
            )
        folder.write(
            "screens/prefabs.json",
            {
                "externals": ["library/x"],
                "objects": [
                    game_object(30),
                    game_object(31),
                    {"id": 32, "class": "Shader", "text": "../kit/Kit.shader"},
                ],
            },
        )
        for stage in range(4):
            folder.write(
                "stages/level%d.json" % stage,
                {"externals": ["sharedassets0.assets", "library/x"], "objects": [game_object(50 + stage)]},
            )
        folder.write("stages/sharedassets0.json", {"externals": ["library/x"], "objects": [game_object(60)]})
        folder.write(
            "stages/residents.json",
            {"resources": {"monsters/Goblin": 60}, "objects": [{"id": 70, "class": "MonoBehaviour"}]},
        )
        self.parts = [
            folder.write(
                "out/front.json",
                {"resources": {"UI/Front": 80, "UI/Back": 81}, "objects": [game_object(80), game_object(81)]},
            ),
            folder.write("out/shop.json", {"resources": {}, "objects": [game_object(90)]}),
        ]

    def put_together(self):
        return run(
            "boot-first-demo",
            self.folder("demo"),
            self.boot,
            self.folder("screens"),
            self.folder("stages"),
            self.folder("out"),
            *self.parts
        )

    def test_the_main_data_holds_the_demos_own_managers_the_boot_and_the_residents(self):
        result = self.put_together()
        self.assertEqual(0, result.returncode, result.stderr)
        main = self.folder.read("out/mainData.json")
        self.assertEqual(
            [1, 20, 21, 22, 23, 70], [o["id"] for o in main["objects"]], "the boot's tag manager stands for the demo's"
        )
        self.assertEqual(
            ["library/resources", "sharedassets0.assets", "sharedassets2.assets", "resources.assets"], main["externals"]
        )
        self.assertEqual(self.folder("game/Config.txt"), main["objects"][3]["text"])
        self.assertEqual(self.folder("game/texts.tsv"), main["objects"][4]["bmfont"]["charactersOf"])

    def test_the_resource_manager_lists_every_prefabs_path_by_group_each_in_order(self):
        self.assertEqual(0, self.put_together().returncode)
        container = self.folder.read("out/mainData.json")["objects"][2]["fields"]["m_Container"]
        self.assertEqual(
            [
                ("ui/dialog", 4, 31),
                ("ui/panel", 4, 30),
                ("ui/back", 4, 81),
                ("ui/front", 4, 80),
                ("monsters/goblin", 3, 60),
            ],
            [(e["first"], e["second"]["file"], e["second"]["id"]) for e in container],
        )

    def test_the_levels_follow_the_boot_in_the_games_order(self):
        self.assertEqual(0, self.put_together().returncode)
        level0 = self.folder.read("out/level0.json")
        self.assertEqual([3, 4, 5], [o["id"] for o in level0["objects"]], "the demo without its managers")
        self.assertEqual([4], [c["second"] for c in level0["objects"][0]["fields"]["m_Component"]])
        self.assertEqual(self.folder("demo/shaders/A.shader"), level0["objects"][2]["text"])
        for source, copy in (
            ("level0.json", "level1.json"),
            ("level1.json", "level2.json"),
            ("sharedassets0.json", "sharedassets1.json"),
            ("bootassets.json", "sharedassets0.json"),
        ):
            self.assertEqual(self.folder.text("demo/" + source), self.folder.text("out/" + copy))
        for level in (3, 4, 5):
            scene = self.folder.read("out/level%d.json" % level)
            self.assertEqual(["resources.assets", "library/x"], scene["externals"])
            self.assertEqual([40], [o["id"] for o in scene["objects"]])
        for level in (6, 7, 8, 9):
            scene = self.folder.read("out/level%d.json" % level)
            self.assertEqual(["sharedassets2.assets", "library/x"], scene["externals"])
            self.assertEqual([50 + level - 6], [o["id"] for o in scene["objects"]])
        self.assertEqual([60], [o["id"] for o in self.folder.read("out/sharedassets2.json")["objects"]])

    def test_the_resources_file_holds_the_prefabs_then_the_laid_out_objects_in_order(self):
        self.assertEqual(0, self.put_together().returncode)
        resources = self.folder.read("out/resources.json")
        self.assertEqual([30, 31, 32, 80, 81, 90], [o["id"] for o in resources["objects"]])
        self.assertEqual(["library/x"], resources["externals"])
        self.assertEqual(self.folder("kit/Kit.shader"), resources["objects"][2]["text"])

    def test_the_build_configures_again_when_a_source_changes_but_not_for_the_laid_out_parts(self):
        result = self.put_together()
        sources = set(result.stdout.splitlines())
        for name in (
            "demo/mainData.json",
            "demo/level0.json",
            "demo/bootassets.json",
            "demo/boot.json",
            "game/Config.txt",
            "game/texts.tsv",
            "screens/resources.json",
            "screens/menu.json",
            "screens/prefabs.json",
            "stages/level3.json",
            "stages/sharedassets0.json",
            "stages/residents.json",
        ):
            self.assertIn(os.path.normpath(self.folder(name)), sources)
        self.assertFalse(sources & set(self.parts))

    def test_an_id_used_twice_in_the_resources_file_is_refused(self):
        self.parts.append(self.folder.write("out/skill.json", {"resources": {}, "objects": [game_object(31)]}))
        result = self.put_together()
        self.assertEqual(1, result.returncode)
        self.assertIn(
            "%s: object ids used twice with the laid-out screens: [31]" % self.folder("screens/prefabs.json"),
            result.stderr,
        )

    def test_a_main_data_naming_more_than_one_external_file_is_refused(self):
        main = self.folder.read("demo/mainData.json")
        main["externals"].append("sharedassets0.assets")
        self.folder.write("demo/mainData.json", main)
        result = self.put_together()
        self.assertEqual(1, result.returncode)
        self.assertIn(self.folder("demo/mainData.json") + ": names 2 external files", result.stderr)


class FaultTests(unittest.TestCase):
    CASES = [
        ("text that is no JSON", '{"objects": [', "Expecting value: line 1 column 14"),
        ("a constant JSON lacks", '{"objects": [{"id": 1, "class": "A", "x": NaN}]}', "NaN is not a JSON number"),
        ("no list of objects", '{"objects": {}}', "not a description: no list of objects"),
        ("an object that is not one", '{"objects": [1]}', "not a description: no list of objects"),
        ("an object without a class", '{"objects": [{"id": 7}]}', "object 7 has no class"),
        (
            "components that are not pairs",
            '{"objects": [{"id": 1, "class": "GameObject", "fields": ' '{"m_Component": [3]}}]}',
            "the components of object 1 are not pairs",
        ),
    ]

    def test_a_faulty_description_stops_the_rewriting_with_the_file_it_is_in(self):
        folder = Folder()
        self.addCleanup(folder.temporary.cleanup)
        for what, text, message in self.CASES:
            with self.subTest(what):
                source = folder.write("faulty.json", text)
                result = run("leave-out", "^Camera$", source, folder("out.json"))
                self.assertEqual(1, result.returncode)
                self.assertIn("rewrite-descriptions.py: %s: %s" % (source, message), result.stderr)
                self.assertFalse(os.path.exists(folder("out.json")))

    def test_a_missing_description_is_named(self):
        result = run("leave-out", "^$", "/no/such/scene.json", "/no/such/out.json")
        self.assertEqual(1, result.returncode)
        self.assertIn("/no/such/scene.json: No such file or directory", result.stderr)

    def test_wrong_arguments_are_refused_with_what_is_wrong(self):
        for arguments, code, message in (
            ([], 2, "Usage: rewrite-descriptions.py"),
            (["join", "a.json"], 2, "Usage: rewrite-descriptions.py"),
            (["-D", "leave-out", "^$", "a.json", "b.json"], 2, "Usage: rewrite-descriptions.py"),
            (["copy-objects", "1", "2"], 2, "Usage: rewrite-descriptions.py"),
            (["copy-objects", "1", "last", "a.json", "b.json", "c.json"], 1, "'last' is not an object id"),
            (["leave-out", "^$", "one.json"], 1, "leave-out takes pairs of an input and an output"),
            (["set-field", "Camera", "m_X", "{", "a.json", "b.json"], 1, "the value '{' is not JSON"),
        ):
            with self.subTest(arguments):
                result = run(*arguments)
                self.assertEqual(code, result.returncode)
                self.assertIn(message, result.stderr)

    def test_a_pattern_that_is_no_regular_expression_is_refused(self):
        result = run("leave-out", "^(Camera$", "a.json", "b.json")
        self.assertEqual(1, result.returncode)
        self.assertIn("the pattern '^(Camera$'", result.stderr)


if __name__ == "__main__":
    unittest.main()
