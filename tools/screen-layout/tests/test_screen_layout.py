"""The screen layout's expansion into the packer's objects, and the faults it refuses."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screen-layout.py")


def layout(*prefabs):
    return {
        "firstId": 100,
        "atlas": 9,
        "material": 8,
        "boxShader": {"file": 1, "id": 7},
        "scripts": {"UIButton": 5},
        "prefabs": list(prefabs),
    }


def expand(description):
    with tempfile.TemporaryDirectory() as folder:
        source, output = os.path.join(folder, "layout.json"), os.path.join(folder, "objects.json")
        with open(source, "w", encoding="utf-8") as written:
            json.dump(description, written)
        run = subprocess.run([sys.executable, TOOL, source, output], capture_output=True, text=True)
        if run.returncode != 0:
            return None, run.stderr
        with open(output, encoding="utf-8") as read:
            return json.load(read), run.stderr


class ExpansionTests(unittest.TestCase):
    def setUp(self):
        panel = {
            "name": "Panel",
            "sprite": {"size": [100, 50]},
            "scripts": [
                {
                    "class": "Screen",
                    "fields": {
                        "go": "#Go",
                        "goTransform": "#Go.transform",
                        "hint": "#Hint.gameObject",
                        "self": "#Panel:Screen",
                        "pages": [{"root": "#Hint.gameObject"}],
                    },
                }
            ],
            "children": [
                {
                    "name": "Go",
                    "at": [10, 20],
                    "button": {"size": [40, 20], "text": "Go", "notify": ["#Panel:Screen", "OnGo"]},
                },
                {"name": "Link", "button": {"size": [40, 20], "url": "https://example.org/help/"}},
                {"name": "Hint", "active": False, "children": [{"name": "Mark", "sprite": {"size": [4, 4]}}]},
                {"name": "Figure", "box": {"size": [1, 2, 3], "color": [10, 20, 30]}},
            ],
        }
        self.objects, _ = expand(layout({"resources": ["UI/Panel", "UI/Other"], "node": panel}))
        self.assertIsNotNone(self.objects)
        self.by_id = {o["id"]: o for o in self.objects["objects"]}

    def named(self, name, cls="GameObject"):
        found = [o for o in self.objects["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"] == name]
        self.assertEqual(1, len(found), name)
        game_object = found[0]
        if cls == "GameObject":
            return game_object
        for component in game_object["fields"]["m_Component"]:
            record = self.by_id[component["second"]]
            if record["class"] == cls:
                return record
        self.fail("%s has no %s" % (name, cls))

    def script_of(self, name, script_class):
        for component in self.named(name)["fields"]["m_Component"]:
            record = self.by_id[component["second"]]
            if record["class"] == "MonoBehaviour":
                script = self.by_id.get(record["fields"]["m_Script"])
                if script is not None and script["fields"]["m_ClassName"] == script_class:
                    return record
        self.fail("%s has no %s" % (name, script_class))

    def test_references_resolve_to_the_parts_they_name(self):
        screen = self.script_of("Panel", "Screen")["fields"]
        go = self.named("Go")
        button = self.by_id[go["fields"]["m_Component"][3]["second"]]
        self.assertEqual(5, button["fields"]["m_Script"], "a known script keeps its id")
        self.assertEqual(button["id"], screen["go"])
        self.assertEqual(go["fields"]["m_Component"][0]["second"], screen["goTransform"])
        self.assertEqual(self.named("Hint")["id"], screen["hint"])
        self.assertEqual(screen["hint"], screen["pages"][0]["root"], "references inside lists and records")
        self.assertEqual(self.script_of("Panel", "Screen")["id"], screen["self"])
        self.assertEqual([screen["self"], "OnGo"], [button["fields"]["notifyTarget"], button["fields"]["notifyMethod"]])
        self.assertEqual(9, button["atlasFrames"])
        self.assertEqual(
            {"UI/Panel": self.named("Panel")["id"], "UI/Other": self.named("Panel")["id"]}, self.objects["resources"]
        )

    def test_a_control_carries_its_caption_as_a_text_in_front_of_it(self):
        go = self.named("Go")
        button = self.by_id[go["fields"]["m_Component"][3]["second"]]["fields"]
        caption = self.by_id[button["label"]]
        self.assertEqual("Go", caption["fields"]["text"])
        transform = self.by_id[self.by_id[caption["fields"]["m_GameObject"]]["fields"]["m_Component"][0]["second"]]
        self.assertLess(transform["fields"]["m_LocalPosition"]["z"], 0, "nearer the camera than the control")

    def test_a_button_with_a_web_address_is_a_url_button_holding_it(self):
        link = self.script_of("Link", "UIUrlButton")["fields"]
        self.assertEqual("https://example.org/help/", link["url"])
        go = self.by_id[self.named("Go")["fields"]["m_Component"][3]["second"]]["fields"]
        self.assertEqual(5, go["m_Script"])
        self.assertNotIn("url", go, "a plain button has no address")

    def test_a_caption_moved_off_its_control_keeps_the_place_and_width_its_look_gives(self):
        cases = [({}, (0, 0), 40), ({"captionAt": [0, 35], "captionWidth": 90}, (0, 35), 90)]
        for look, at, width in cases:
            button = {"name": "Slot", "button": dict({"size": [40, 20], "text": "Blade"}, **look)}
            objects, _ = expand(layout({"resources": ["UI/Slot"], "node": button}))
            by_id = {o["id"]: o for o in objects["objects"]}
            label = next(
                o for o in objects["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Label"
            )
            transform = by_id[label["fields"]["m_Component"][0]["second"]]["fields"]["m_LocalPosition"]
            text = next(
                by_id[c["second"]]
                for c in label["fields"]["m_Component"]
                if "maxWidth" in by_id[c["second"]].get("fields", {})
            )
            self.assertEqual(at, (transform["x"], transform["y"]), look)
            self.assertEqual(width, text["fields"]["maxWidth"], look)

    def test_a_currency_icon_draws_the_three_currencies_in_its_first_three_states(self):
        icon = {"name": "Icon", "button": {"currency": True, "size": [16, 16]}}
        objects, _ = expand(layout({"resources": ["UI/Icon"], "node": icon}))
        button = next(o for o in objects["objects"] if "states" in o.get("fields", {}) or "states" in o)
        states = button.get("states") or button["fields"]["states"]
        self.assertEqual(["mark", "gem", "crystal"], [state["frameTextureIds"][0] for state in states[:3]])

    def test_a_node_left_inactive_starts_so_with_everything_below_it(self):
        self.assertEqual(0, self.named("Hint")["fields"]["m_IsActive"])
        self.assertEqual(0, self.named("Mark")["fields"]["m_IsActive"])
        self.assertEqual(1, self.named("Go")["fields"]["m_IsActive"])

    def test_a_box_is_the_cube_scaled_to_its_size_in_a_colour_of_its_own(self):
        transform = self.named("Figure", "Transform")
        self.assertEqual({"x": 1, "y": 2, "z": 3}, transform["fields"]["m_LocalScale"])
        self.assertEqual(0, self.named("Figure")["fields"]["m_Layer"])
        material = self.by_id[self.named("Figure", "MeshRenderer")["fields"]["m_Materials"][0]]
        texture = self.by_id[material["fields"]["m_SavedProperties"]["m_TexEnvs"][0]["second"]["m_Texture"]]
        self.assertEqual([10, 20, 30, 255], texture["texture"]["colors"][0])
        mesh = self.by_id[self.named("Figure", "MeshFilter")["fields"]["m_Mesh"]]
        self.assertEqual("cube", mesh["mesh"]["primitive"])

    def test_a_layouts_own_objects_come_through_as_they_are_for_its_scripts_to_name(self):
        material = {"id": 50, "class": "Material", "fields": {"m_Name": "Dim"}}
        panel = {"name": "Panel", "scripts": [{"class": "Screen", "fields": {"look": 50}}]}
        description = layout({"node": panel})
        description["objects"] = [material]
        objects, _ = expand(description)
        self.assertEqual(material, objects["objects"][0])
        self.assertEqual(50, next(o for o in objects["objects"] if o["class"] == "MonoBehaviour")["fields"]["look"])

    def test_every_object_has_an_id_of_its_own(self):
        ids = [o["id"] for o in self.objects["objects"]]
        self.assertEqual(len(ids), len(set(ids)))


class FaultTests(unittest.TestCase):
    CASES = [
        (
            "a reference to no node",
            {"name": "P", "scripts": [{"class": "S", "fields": {"a": "#Nowhere"}}]},
            "P: no node named 'Nowhere'",
        ),
        (
            "a reference to a shared name",
            {
                "name": "P",
                "scripts": [{"class": "S", "fields": {"a": "#Twin"}}],
                "children": [{"name": "Twin"}, {"name": "Twin"}],
            },
            "several nodes are named 'Twin'",
        ),
        (
            "a script the node lacks",
            {"name": "P", "scripts": [{"class": "S", "fields": {"a": "#P:Other"}}]},
            "'P' has no Other component",
        ),
        ("two kinds on one node", {"name": "P", "sprite": {"size": [1, 1]}, "label": {}}, "P: one of"),
        ("a control without a size", {"name": "P", "button": {}}, "'size'"),
    ]

    def test_a_faulty_layout_is_refused_with_what_is_wrong(self):
        for what, node, message in self.CASES:
            with self.subTest(what):
                objects, errors = expand(layout({"node": node}))
                self.assertIsNone(objects)
                self.assertIn(message, errors)
                self.assertIn("screen-layout.py:", errors)


if __name__ == "__main__":
    unittest.main()
