#!/usr/bin/env python3
"""check-packed-screens.py's `loaded` on a small packed game and game folder: each way the game
names what it loads, planted with a name the packed game lacks, is reported where it is named, and
the same folder without the plant passes. Its `worked` on the same packed game, a game folder of
behaviours and the components of a play's shots: each behaviour no shot shows at work is reported,
unless it is among those named unreached, which must then be neither at work nor unknown."""
import importlib.util
import json
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("check_packed_screens", os.path.join(HERE, "check-packed-screens.py"))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

PACKED = {
    "mainData.json": {
        "objects": [
            {
                "id": 1,
                "class": "ResourceManager",
                "fields": {
                    "m_Container": [
                        {"first": "UI/Dialog", "second": {"file": 0, "id": 2}},
                        {"first": "Icons/sword", "second": {"file": 0, "id": 3}},
                        {"first": "UI/Panels/Home", "second": {"file": 0, "id": 4}},
                    ]
                },
            },
            {
                "id": 5,
                "class": "BuildSettings",
                "fields": {
                    "levels": ["Assets/Scenes/Boot.ziruz", "Assets/Scenes/Menu.ziruz", "Assets/Scenes/Stage01.ziruz"]
                },
            },
            {"id": 6, "class": "TagManager", "fields": {"tags": ["Ghost", "SceneLight"]}},
        ]
    },
    "level0.json": {
        "objects": [
            {
                "id": 1,
                "class": "MonoBehaviour",
                "fields": {"PanelEntries": [{"Name": "HomePanel", "ResourcePath": "UI/Panels/Home"}]},
            }
        ]
    },
}

GAME = {
    "screens/Flow.cs": "class Flow {\n"
    '    public const string MenuScene = "Menu";\n'
    '    public const string MainPanel = "HomePanel";\n'
    '    const string DialogPath = "UI/Dialog";\n'
    '    const string LightTag = "SceneLight";\n'
    "    void Go() { SwitchPanel(MainPanel, true); Resources.Load(DialogPath); }\n"
    "    void Ask() { Popup.Open(DialogPath); }\n"
    '    void Dim() { FindGameObjectsWithTag(LightTag); FindWithTag("Ghost"); FindWithTag("Player"); }\n'
    "}\n",
    "screens/Shop.cs": "class Shop {\n"
    '    const string IconFolder = "Icons/";\n'
    "    void Back() { GameFlowController.LoadLevel(Flow.MainPanel); Resources.LoadAll(IconFolder); }\n"
    "}\n",
    "screens/content/menu.json": json.dumps(
        {"objects": [{"fields": {"PanelEntries": [{"Name": "HomePanel", "ResourcePath": "UI/Panels/Home"}]}}]}
    ),
    "data/content/SceneTable.txt": "// stages\n##SceneTable\nno,id,scene,mode\n1,101,Stage01,0\n",
}

# Way of naming → (file, text replaced, its plant) and the fault the plant brings.
PLANTS = [
    (
        "a path constant",
        ("screens/Flow.cs", '"UI/Dialog"', '"UI/Gone"'),
        "screens/Flow.cs names the resource 'UI/Gone'",
    ),
    (
        "a literal handed to Resources.Load",
        ("screens/Flow.cs", "Resources.Load(DialogPath)", 'Resources.Load("UI/Lost")'),
        "screens/Flow.cs names the resource 'UI/Lost'",
    ),
    (
        "a folder Resources.LoadAll reads",
        ("screens/Shop.cs", '"Icons/"', '"Pictures/"'),
        "screens/Shop.cs names the folder 'Pictures'",
    ),
    (
        "a panel table's resource",
        ("screens/content/menu.json", '"UI/Panels/Home"', '"UI/Panels/Skill"'),
        "screens/content/menu.json names the resource 'UI/Panels/Skill'",
    ),
    ("a scene constant", ("screens/Flow.cs", '"Menu"', '"Lobby"'), "screens/Flow.cs names the scene 'Lobby'"),
    (
        "a literal handed to Application.LoadLevel",
        ("screens/Flow.cs", "SwitchPanel(MainPanel, true);", 'Application.LoadLevel("Stage09");'),
        "screens/Flow.cs names the scene 'Stage09'",
    ),
    (
        "a scene of the scene table",
        ("data/content/SceneTable.txt", "Stage01", "Stage02"),
        "data/content/SceneTable.txt names the scene 'Stage02'",
    ),
    (
        "a panel constant of another class",
        ("screens/Flow.cs", '"HomePanel"', '"TowerPanel"'),
        "screens/Shop.cs names the panel 'TowerPanel'",
    ),
    (
        "a tag constant searched for",
        ("screens/Flow.cs", '"SceneLight"', '"MenuLight"'),
        "screens/Flow.cs names the tag 'MenuLight'",
    ),
    (
        "a tag literal searched for",
        ("screens/Flow.cs", '"Ghost"', '"MenuEffect"'),
        "screens/Flow.cs names the tag 'MenuEffect'",
    ),
]


def write(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text if isinstance(text, str) else json.dumps(text))


def faults(game_files):
    root = tempfile.mkdtemp()
    try:
        write(os.path.join(root, "packed"), PACKED)
        write(os.path.join(root, "game"), game_files)
        packed, game = os.path.join(root, "packed"), os.path.join(root, "game")
        wanted = check.names_in_scripts(game) + check.names_in_descriptions(game)
        return (
            check.missing({path for path, _, _ in check.container(packed)}, wanted)
            + check.unpacked("scene", check.scenes_in_scripts(game), check.packed_levels(packed))
            + check.unpacked("panel", check.panels_in_scripts(game), check.packed_panels(packed))
            + check.unpacked("tag", check.tags_in_scripts(game), check.packed_tags(packed))
        )
    finally:
        shutil.rmtree(root)


class LoadedTests(unittest.TestCase):
    def test_a_game_that_names_only_what_is_packed_passes(self):
        self.assertEqual([], faults(GAME))

    def test_each_way_of_naming_a_missing_name_is_reported_where_it_is_named(self):
        for way, (name, text, plant), fault in PLANTS:
            with self.subTest(way):
                self.assertIn(text, GAME[name])
                found = faults(dict(GAME, **{name: GAME[name].replace(text, plant)}))
                self.assertEqual(
                    [fault + ", which the game's data does not pack"], [f for f in found if f.startswith(fault)], found
                )


BEHAVIOURS = {
    "actors/Base.cs": "public abstract class Shape : MonoBehaviour { }\n"
    "public class ActorBase : MonoBehaviour { }\n"
    "public partial class Fighter : ActorBase { }\n",
    "actors/FighterMoves.cs": "public partial class Fighter { void Add() { gameObject.AddComponent<Trail>(); } }\n",
    "actors/Trail.cs": "public class Trail : MonoBehaviour { }\n",
    "actors/Helper.cs": "public static class Helper { }\npublic class Plain { }\n",
    "actors/tests/Probe.cs": "public class Probe : MonoBehaviour { }\n",
    "screens/Shop.cs": "public partial class Shop : MonoBehaviour { }\n",
    # A part that names an interface, read after the part that names the behaviour.
    "screens/ShopFees.cs": "public partial class Shop : IFeeShop { }\n",
}
SERVICES = {
    "bindings/Listener.cs": "public class Listener : MonoBehaviour { }\n",
    "bindings/tests/ListenerProbe.cs": "public class ListenerProbe : MonoBehaviour { }\n",
}
# What each play put to work: the shop's play alone opens the shop, the fight's alone fights.
PLAYS = {"play-shop": ["Shop", "Listener"], "play-fight": ["Fighter", "Trail", "Listener"]}


def worked_faults(plays, unreached):
    root = tempfile.mkdtemp()
    try:
        write(os.path.join(root, "packed"), PACKED)
        write(os.path.join(root, "game"), BEHAVIOURS)
        write(os.path.join(root, "services"), SERVICES)
        for play, shown in plays.items():
            write(os.path.join(root, play), {"end.components": "".join(name + "\n" for name in shown)})
        return check.worked(
            os.path.join(root, "packed"),
            [os.path.join(root, "game"), os.path.join(root, "services")],
            [os.path.join(root, play) for play in plays],
            unreached,
        )
    finally:
        shutil.rmtree(root)


def without(play, name):
    return dict(PLAYS, **{play: [shown for shown in PLAYS[play] if shown != name]})


class WorkedTests(unittest.TestCase):
    def test_a_game_whose_behaviours_all_work_passes_and_a_base_works_in_its_derived_class(self):
        self.assertEqual([], worked_faults(PLAYS, {}))

    def test_a_behaviour_whose_only_play_is_left_out_or_did_not_work_is_reported_with_how_the_game_makes_it(self):
        for plays, found in [
            (
                {"play-shop": PLAYS["play-shop"]},
                [
                    "no play script's shot shows the game's ActorBase (game/actors/Base.cs, made by nothing the game packs or adds) at work",
                    "no play script's shot shows the game's Fighter (game/actors/Base.cs, made by nothing the game packs or adds) at work",
                    "no play script's shot shows the game's Trail (game/actors/Trail.cs, added in game/actors/FighterMoves.cs) at work",
                ],
            ),
            # A partial class whose later part names only an interface is a behaviour all the same.
            (
                {"play-fight": PLAYS["play-fight"]},
                [
                    "no play script's shot shows the game's Shop (game/screens/Shop.cs, made by nothing the game packs or adds) at work"
                ],
            ),
            (
                without("play-fight", "Trail"),
                [
                    "no play script's shot shows the game's Trail (game/actors/Trail.cs, added in game/actors/FighterMoves.cs) at work"
                ],
            ),
            # The services' behaviours are the game's too; their tests' are not.
            (
                dict(without("play-fight", "Listener"), **{"play-shop": ["Shop"]}),
                [
                    "no play script's shot shows the game's Listener (services/bindings/Listener.cs, made by nothing the game packs or adds) at work"
                ],
            ),
        ]:
            with self.subTest(plays=plays):
                self.assertEqual(found, worked_faults(plays, {}))

    def test_a_class_named_unreached_must_be_neither_at_work_nor_unknown(self):
        self.assertEqual([], worked_faults(without("play-fight", "Trail"), {"Trail": "no road"}))
        self.assertEqual(
            ["Trail is shown at work by play-fight, though named among the classes no road reaches"],
            worked_faults(PLAYS, {"Trail": "no road"}),
        )
        self.assertEqual(
            ["Gone is named among the classes no road reaches, but the game defines no such behaviour"],
            worked_faults(PLAYS, {"Gone": "no road"}),
        )


if __name__ == "__main__":
    unittest.main()
