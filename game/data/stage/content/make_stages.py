#!/usr/bin/env python3
"""Writes the stages' descriptions (stages/ beside this script) on the actors' test stage.

The main data holds what the game's boot keeps for a battle: the actors' resident managers (their
races' actions, the race context, the character registry, the combat-effect resources and the game's
data and network managers), the monster statistics, and the monster kinds of monsters.json
(game/actors/monsters/content/make_monsters.py) among its resources and races, with the screens'
message dialog, modal blocker and notice panel; the monsters' prefabs join the actors' figures in the
shared assets, the screens' are the second shared assets. residents.json holds the same residents
(but the game data and network managers, which the demo's boot has of its own) and their resource
paths for the demo's boot (Classes/CMakeLists.txt). Each level keeps the actors' battle camera, sun, UI camera,
UI manager and skill buttons (on the user interface layer), and adds its ground, obstacles, lights,
render settings, battle set-up and grid graph, the player's spawn, the UI root with the stage's
result panel (which the root fills with the screens' stage result, "UI/StageResult" among the main
data's resources), the battle HUD of game/screens/battle/content/battle_hud.py (the timer, the pause
and continue screens, the player's gauges, potions, combo and fever, and the touch pad; the UI root's
labels over the actors are its prefabs in the shared assets), and the stage root with its variant,
its drops (every kill drops the gold coin), spawn points and trigger zones:

- Stage01 (stage 101): two waves from spawn points that start themselves, taking turns by key: two
  groups of goblins (two, then three), then a horde of fourteen stronger goblins (level 10), enough
  hits in a chain for the player's fever, whose clearing ends in the stage's end handler;
- Stage02 (stage 102): a group of archers, then a shaman (a summoner, whose spawn point sends
  goblins) that comes when the player enters the trigger zone before its yard, and a breakable
  barrel that bursts on the monsters round it;
- Tower01 (stage 901, the tower): four floors on a walled hall, each a wave that takes its turn by
  key, harder than the last: its monsters, its start zone across the end where it starts (which
  starts the floor's timer again) and its goal zone across the other end (which ends the floor on
  the floor result panel).

    make_stages.py
"""
import copy
import json
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(here, "..", "..", "..", "screens", "battle", "content"))
import battle_hud
actors = os.path.join(here, "..", "..", "..", "actors", "tests", "stage")
out = os.path.join(here, "stages")

def load(name):
    with open(os.path.join(actors, name)) as f:
        return json.load(f)

def save(name, description):
    with open(os.path.join(out, name), "w") as f:
        json.dump(description, f, indent=None, separators=(", ", ": "))

STAGES = [("Stage01", 101), ("Stage02", 102), ("Tower01", 901)]
shared = load("sharedassets0.json")
main = load("mainData.json")
actor_level = load("level0.json")
for o in main["objects"]:
    if o["class"] == "BuildSettings":
        o["fields"]["levels"] = ["Assets/Scenes/Empty.ziruz"] + ["Assets/Scenes/%s.ziruz" % name for name, _ in STAGES]

# Files the actors' descriptions name are found from this folder instead.
for description in (shared, actor_level):
    for o in description["objects"]:
        if isinstance(o.get("text"), str) and o["text"].startswith(".."):
            o["text"] = os.path.relpath(os.path.join(actors, o["text"]), out)

def vec(v): return {"x": v[0], "y": v[1], "z": v[2]}
def colour(r, g, b): return {"r": r / 255.0, "g": g / 255.0, "b": b / 255.0, "a": 1}

class Description:
    """One serialized file's objects, with the few kinds of object the stages are made of."""

    def __init__(self, objects, default_file):
        self.objs = objects
        self.default_file = default_file  # the built-in resources' file index
        self.scripts = {o["fields"]["m_ClassName"]: o["id"] for o in objects if o["class"] == "MonoScript"}

    def add(self, o):
        self.objs.append(o)
        return o["id"]

    def script(self, id_, cls, namespace=""):
        if cls not in self.scripts:
            self.scripts[cls] = self.add({"id": id_, "class": "MonoScript", "fields": {"m_Name": cls, "m_ClassName": cls,
                                          "m_Namespace": namespace, "m_AssemblyName": "Assembly-CSharp.dll"}})
        return self.scripts[cls]

    def game_object(self, id_, name, components, active=1, layer=0):
        self.add({"id": id_, "class": "GameObject", "fields": {"m_Component": [{"first": c, "second": i} for c, i in components],
                  "m_Name": name, "m_Layer": layer, "m_IsActive": active}})

    def transform(self, id_, owner, at=(0, 0, 0), parent=None, scale=(1, 1, 1)):
        fields = {"m_GameObject": owner, "m_LocalPosition": vec(at), "m_LocalScale": vec(scale)}
        if parent:
            fields["m_Father"] = parent
        self.add({"id": id_, "class": "Transform", "fields": fields})

    def fields(self, id_):
        return next(o["fields"] for o in self.objs if o["id"] == id_)

    def behaviour(self, id_, owner, cls, **fields):
        fields.update({"m_GameObject": owner, "m_Enabled": True, "m_Script": self.scripts[cls]})
        self.add({"id": id_, "class": "MonoBehaviour", "fields": fields})

    # A behaviour added to an object made before.
    def attach(self, id_, owner, cls, **fields):
        for o in self.objs:
            if o["id"] == owner:
                o["fields"]["m_Component"].append({"first": 114, "second": id_})
        self.behaviour(id_, owner, cls, **fields)

    def material(self, id_, name, rgb):
        self.add({"id": id_, "class": "Texture2D", "texture": {"generate": "checker", "width": 8, "height": 8, "cells": 1,
                  "colors": [list(rgb) + [255]] * 2, "format": "RGB24", "mipmaps": True}, "fields": {"m_Name": name}})
        self.add({"id": id_ + 1, "class": "Material", "fields": {"m_Name": name, "m_Shader": {"file": self.default_file, "id": 7},
                  "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {"m_Texture": id_,
                  "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}], "m_Floats": [],
                  "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}]}}})
        return id_ + 1

    # A drawn box: five ids from id_ (object, transform, filter, renderer, collider).
    def box(self, id_, name, at, size, mesh, material, layer=0, parent=None, collider=True, trigger=False, active=1):
        components = [(4, id_ + 1), (33, id_ + 2), (23, id_ + 3)] + ([(65, id_ + 4)] if collider else [])
        self.game_object(id_, name, components, active=active, layer=layer)
        self.transform(id_ + 1, id_, at, parent, size)
        self.add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": mesh}})
        self.add({"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [material]}})
        if collider:
            self.add({"id": id_ + 4, "class": "BoxCollider", "fields": {"m_GameObject": id_, "m_Size": vec((1, 1, 1)),
                      "m_IsTrigger": trigger}})

    def point_light(self, id_, name, at, rgb, intensity, reach):
        self.game_object(id_, name, [(4, id_ + 1), (108, id_ + 2)])
        self.transform(id_ + 1, id_, at)
        self.add({"id": id_ + 2, "class": "Light", "fields": {"m_GameObject": id_, "m_Enabled": True, "m_Type": 2,
                  "m_Color": colour(*rgb), "m_Intensity": intensity, "m_Range": reach}})

    def link_children(self, first_id):
        by_id = {o["id"]: o for o in self.objs}
        for o in self.objs:
            father = o["class"] == "Transform" and o["fields"].get("m_Father")
            if father and father in by_id and o["id"] >= first_id:
                children = by_id[father]["fields"].setdefault("m_Children", [])
                if o["id"] not in children:
                    children.append(o["id"])

# ---- The shared assets: the monster kinds' prefabs after the actors' figures. The screens'
# prefabs, which the UI root shows (its message dialog, modal blocker and notice panel), are this
# player's second shared assets, as a game's boot keeps them.
monsters = json.load(open(os.path.join(here, "..", "..", "..", "actors", "monsters", "content", "monsters.json")))
shared["objects"] += monsters["objects"]
# The prefabs of the UI root's labels, HP bars and arrows over the actors, drawn from an atlas of
# their own from id 30000 on.
LABELS = 30000
labels = battle_hud.File()
battle_hud.atlas(labels, LABELS + 10, out)
LABEL_PREFABS = battle_hud.labels(labels, LABELS, battle_hud.scripts(labels, LABELS + 20, ("SpriteText", "UIButton", "UIMeterBar")))
shared["objects"] += labels.objects
screens = os.path.join(here, "..", "..", "..", "screens", "content")
screen_prefabs = json.load(open(os.path.join(screens, "prefabs.json")))
for o in screen_prefabs["objects"]:
    if isinstance(o.get("text"), str) and o["text"].startswith(".."):
        o["text"] = os.path.relpath(os.path.join(screens, o["text"]), out)
screen_resources = json.load(open(os.path.join(screens, "resources.json")))
main["externals"].append("sharedassets1.assets")
RACES = {r["race"]: r["prefab"] for r in monsters["races"]}
GOBLIN, ARCHER, SHAMAN = 40, 90, 91

# ---- The main data: the battle's residents, as the game's boot keeps them.
actor_objects = {o["id"]: o for o in actor_level["objects"]}
RESIDENTS = [9300, 9301] + list(range(9302, 9308)) + list(range(9003, 9009))
boot = Description([copy.deepcopy(actor_objects[i]) for i in RESIDENTS], 2)
boot.script(9601, "MonsterStatTable")
boot.game_object(9640, "Monster Stats", [(4, 9641), (114, 9642)])
boot.transform(9641, 9640)
boot.behaviour(9642, 9640, "MonsterStatTable")
for o in boot.objs:
    if o["id"] == 9303:
        o["fields"]["races"] += [{"race": race, "showcasePrefab": {"file": 1, "id": prefab}, "basePrefab": {"file": 1, "id": prefab}}
                                 for race, prefab in sorted(RACES.items())]
    if o["id"] == 9306:
        o["fields"].update({"TargetSceneName": STAGES[0][0], "StageId": STAGES[0][1]})
main["objects"] += boot.objs

# ---- The demo's boot keeps the same residents beside its own game data and network managers,
# with its resource paths of the figures and monsters; the stages' shared assets are its main
# data's third external file there.
DEMO_FIGURES = 3
OWN_MANAGERS = {9306, 9307, 9007, 9008}  # the game data and network managers, and their scripts

def on_demo_figures(value):
    if isinstance(value, dict):
        if set(value) == {"file", "id"} and value["file"] == 1:
            return {"file": DEMO_FIGURES, "id": value["id"]}
        return {k: on_demo_figures(v) for k, v in value.items()}
    if isinstance(value, list):
        return [on_demo_figures(v) for v in value]
    return value

demo_residents = [on_demo_figures(o) for o in boot.objs if o["id"] not in OWN_MANAGERS]
for o in demo_residents:
    if o["id"] == 9300:
        o["fields"]["m_Component"] = [c for c in o["fields"]["m_Component"] if c["second"] not in OWN_MANAGERS]
demo_resources = {}
for o in main["objects"]:
    if o["class"] == "ResourceManager":
        o["fields"]["m_Container"] += [{"first": name.lower(), "second": {"file": 1, "id": i}} for name, i in monsters["resources"]]
        o["fields"]["m_Container"] += [{"first": name.lower(), "second": {"file": 2, "id": screen_resources[name]}}
                                       for name in ("UI/MessageDialog", "UI/ModalBlocker", "UI/NoticePanel", "UI/StageResult",
                                                    "UI/ItemSlot", "Gold/Item900003_Drop")]
        demo_resources = {e["first"]: e["second"]["id"] for e in o["fields"]["m_Container"] if e["second"]["file"] == 1}

# ---- The levels.
# The screens are laid out for the menu's UI camera; the stage's, which draws the skill buttons, sees
# fewer units, so the result panel scales the screen down to fit.
UI_CAMERA = 9512
MENU_UI_CAMERA = 15
def ui_camera(objects, id_):
    return next(o["fields"] for o in objects if o["id"] == id_)
stage_ui_camera = ui_camera(actor_level["objects"], UI_CAMERA)
screens_ui_camera = ui_camera(json.load(open(os.path.join(screens, "menu.json")))["objects"], MENU_UI_CAMERA)
RESULT_SCALE = stage_ui_camera["orthographic size"] / screens_ui_camera["orthographic size"]
# Nearer the UI camera than the skill buttons, ten units in front of it, so the result covers them.
RESULT_DEPTH = 5.0
DUMMIES = range(9200, 9230)
ATTACKER_LIMITS = {"maxPlain": 3, "plainInterval": 1.0, "maxFlagged": 1, "flaggedInterval": 2.0}

def level_base(obstacles):
    """The actors' level without its dummies, residents and the obstacles left out, and the parts every stage has."""
    keep = [copy.deepcopy(o) for o in actor_level["objects"] if o["id"] not in DUMMIES and o["id"] not in RESIDENTS]
    if not obstacles:
        dropped = {9110 + k for k in range(5)} | {9120 + k for k in range(5)}
        keep = [o for o in keep if o["id"] not in dropped]
    level = Description(keep, 2)
    for cls in ("StageWaveController", "StageTrigger", "MonsterSpawnPoint", "StageEndHandler", "BattleSceneSetup",
                "StageRenderSettings", "UIRootController", "StageUiRoot", "BreakableObject", "TriggerZone", "StageGridGraph",
                "BattleDrops"):
        level.script(9600 + len(level.scripts), cls)
    # The actors' UI draws on the user interface layer here, where the battle HUD is and the
    # character looks for its HUD's camera.
    for o in level.objs:
        if o["id"] in (9510, 9540):
            o["fields"]["m_Layer"] = battle_hud.UI_LAYER
        if o["id"] == UI_CAMERA:
            o["fields"]["m_CullingMask"] = 1 << battle_hud.UI_LAYER
        if o["id"] == 9522:
            o["fields"]["cameraSlots"][0]["slotPickLayers"] = 1 << battle_hud.UI_LAYER
    # The skill buttons under the UI camera where they stand, so that they turn with it.
    camera, strip = level.fields(9511), level.fields(9541)
    strip["m_LocalPosition"] = vec([strip["m_LocalPosition"][k] - camera["m_LocalPosition"][k] for k in "xyz"])
    strip["m_Father"] = 9511
    camera.setdefault("m_Children", []).append(9541)
    # The UI root under the UI camera, and the panel where the stage's result shows.
    level.game_object(9800, "UI Root", [(4, 9801), (114, 9802), (114, 9803)], layer=battle_hud.UI_LAYER)
    level.transform(9801, 9800, parent=9511)
    level.behaviour(9802, 9800, "UIRootController", pickupNoticeTime=2.0, noticeTimeLeft=2.0, showFps=False, allyIndicatorColor=colour(255, 255, 255),
                    **battle_hud_nodes(level), **{field: {"file": 1, "id": prefab} for field, prefab in LABEL_PREFABS.items()})
    level.behaviour(9803, 9800, "StageUiRoot", resultPanel=9810)
    level.game_object(9810, "Stage Result", [(4, 9811)], active=0, layer=battle_hud.UI_LAYER)
    level.transform(9811, 9810, (0, 0, RESULT_DEPTH), parent=9801, scale=(RESULT_SCALE,) * 3)
    return level

# The battle HUD over the UI camera, drawn from an atlas of the level's own, from id 20000 on; the
# parts the UI root wires.
HUD = 20000

def battle_hud_nodes(level):
    hud = battle_hud.File()
    battle_hud.atlas(hud, HUD + 60, out)
    wired = battle_hud.nodes(hud, HUD, 9510, battle_hud.scripts(hud, HUD + 40))
    level.objs += hud.objects
    return wired

# The settings come first in the level (a level's behaviours wake in the order of their ids), so
# the battle's set-up lets the loading scene go before the stage's UI manager and cameras wake.
def stage_settings(level, fog, fog_start, fog_end, ambient, spawn):
    level.game_object(8950, "Stage Settings", [(4, 8951), (114, 8952), (114, 8953)])
    level.transform(8951, 8950)
    level.behaviour(8952, 8950, "StageRenderSettings", fogColor=colour(*fog), fogStart=fog_start, fogEnd=fog_end, ambientLight=colour(*ambient))
    level.behaviour(8953, 8950, "BattleSceneSetup")
    level.game_object(9660, "PlayerSpawn", [(4, 9661)])
    level.transform(9661, 9660, spawn)

def ground(level, rgb):
    for o in level.objs:
        if o["id"] == 9051:
            o["texture"]["colors"] = [list(rgb) + [255]] * 2

# A spawn point with its trigger, holding one spawner; six ids from id_. A point with a zone (its
# size) starts when the player enters it rather than by itself; its monsters come at `monster_level`.
# Returns the trigger's id.
def spawn_point(level, id_, name, at, parent, race, count, radius=2.0, zone=None, monster_level=1):
    if zone:
        level.game_object(id_, name, [(4, id_ + 1), (114, id_ + 2), (65, id_ + 6)])
        level.behaviour(id_ + 2, id_, "TriggerZone", attackerLimits=ATTACKER_LIMITS, action=0, remaining=1)
        level.add({"id": id_ + 6, "class": "BoxCollider", "fields": {"m_GameObject": id_, "m_IsTrigger": True,
                   "m_Center": vec((0, 1, 0)), "m_Size": vec(zone)}})
    else:
        level.game_object(id_, name, [(4, id_ + 1), (114, id_ + 2)])
        level.behaviour(id_ + 2, id_, "StageTrigger", selfStart=True, attackerLimits=ATTACKER_LIMITS)
    level.transform(id_ + 1, id_, at, parent)
    level.game_object(id_ + 3, name + "er", [(4, id_ + 4), (114, id_ + 5)])
    level.transform(id_ + 4, id_ + 3, parent=id_ + 1)
    level.behaviour(id_ + 5, id_ + 3, "MonsterSpawnPoint", settings={"race": race, "count": count, "radius": radius, "interval": 0.2,
                    "level": monster_level, "levelStep": 5, "spawnParams": {"first": 0.3, "second": 0.7, "third": 5.0}},
                    feedback={"cameraAnimation": -1, "speed": 1.0})
    return id_ + 2

# The grid graph the monsters find their paths on, scanned over the ground round the stage's centre.
def grid_graph(level, size):
    level.game_object(9680, "Grid Graph", [(4, 9681), (114, 9682)])
    level.transform(9681, 9680)
    level.behaviour(9682, 9680, "StageGridGraph", size={"x": size, "y": size}, cellSize=0.5, probeDiameter=1.2,
                    obstacleLayers=(1 << 16) | (1 << 17) | (1 << 22) | (1 << 24), groundLayers=1 << 10)

# The turn of a camera that looks down at `pitch` degrees from `yaw` degrees round its target, as
# the battle camera stands.
def look_rotation(yaw, pitch):
    y, x = math.radians(yaw + 180.0) / 2, math.radians(pitch) / 2
    return {"x": math.cos(y) * math.sin(x), "y": math.sin(y) * math.cos(x), "z": -math.sin(y) * math.sin(x), "w": math.cos(y) * math.cos(x)}

# What every monster of a stage may drop besides its own drops, by item type with its weight: each
# kill drops the gold coin.
STAGE_DROPS = {900003: 1.0}

# The stage root with one variant; its groups' spawn points are made by `groups` under the variant,
# a group being one spawn point's trigger, cleared when its monsters are, or a group of its own.
# The variant's drops are the scene's while it is the chosen one, with the variant's gold factor.
def stage_root(level, number, groups, **controller):
    level.game_object(9700, "StageRoot", [(4, 9701)])
    level.transform(9701, 9700)
    level.game_object(9710, str(number), [(4, 9711), (114, 9712), (114, 9713), (114, 9714)])
    level.transform(9711, 9710, parent=9701)
    waves = groups(9711)
    fields = {"itemDropLists": [{"itemTypes": sorted(STAGE_DROPS)}], "cameraAngle1": 45.0, "cameraAngle2": 45.0, "goldFactor": 1.0,
              "timeLimit": 600.0, "timeWarning": 120.0, "maxKey": -1}
    fields.update(controller)
    fields["waves"] = [{"groups": [g if isinstance(g, dict) else {"spawnPoints": [g], "mode": 0} for g in wave], "endHandler": 9713,
                        "key": -1 if not controller.get("useWaveKeys") else k} for k, wave in enumerate(waves)]
    level.behaviour(9712, 9710, "StageWaveController", **fields)
    # The labels over the actors keep the turn of the UI root, and the arrows to actors off screen
    # lie in the UI camera's plane: so the UI camera is turned the way the battle camera looks at
    # the player from the stage's angles, and the labels face it.
    level.fields(9511)["m_LocalRotation"] = look_rotation(fields["cameraAngle1"], fields["cameraAngle2"])
    level.behaviour(9713, 9710, "StageEndHandler", success=True)
    common = [{"Entries": [{"DropType": t, "Weight": w, "Disabled": False, "MaxPlayerLevel": 0} for t, w in sorted(STAGE_DROPS.items())],
               "GroupCount": 1, "GroupWeight": 1}]
    level.behaviour(9714, 9710, "BattleDrops", commonDrops=common, goldFactor=fields["goldFactor"])

def story_stage():
    level = level_base(obstacles=True)
    stage_settings(level, (150, 170, 190), 25.0, 70.0, (110, 110, 120), (0, 0, -6))
    grid_graph(level, 30)
    # The second wave comes once the first is cleared, a horde big enough for the player's fever.
    stage_root(level, 101, lambda variant: [[spawn_point(level, 9720, "Gate Spawn", (1.5, 0, -2.5), variant, GOBLIN, 2),
                                             spawn_point(level, 9730, "Wall Spawn", (-6, 0, 6), variant, GOBLIN, 3)],
                                            [spawn_point(level, 9740, "Horde Spawn", (-3, 0, 5), variant, GOBLIN, 14, radius=3.0,
                                                         monster_level=10)]],
               useWaveKeys=True, maxKey=1)
    return level

def second_stage():
    level = level_base(obstacles=False)
    ground(level, (175, 150, 100))
    stone = level.material(10000, "Sandstone", (160, 120, 90))
    wood = level.material(10002, "Barrel Wood", (120, 80, 40))
    level.box(10010, "Low Wall", (-3, 0.5, 3), (6, 1, 0.6), 9050, stone, layer=16)
    level.box(10020, "East Pillar", (5, 1.5, 2), (1.2, 3, 1.2), 9050, stone, layer=17)
    level.box(10030, "West Pillar", (-6, 1.5, -2), (1.2, 3, 1.2), 9050, stone, layer=17)
    level.point_light(10040, "Brazier Light", (4, 2.5, 7), (255, 150, 70), 1.2, 9.0)
    # The barrel: intact, it stands between the player and the archers; broken, its staves show.
    level.game_object(10100, "Barrel", [(4, 10101), (65, 10102), (114, 10103)], layer=13)
    level.transform(10101, 10100, (1, 0, 0))
    level.add({"id": 10102, "class": "BoxCollider", "fields": {"m_GameObject": 10100, "m_Center": vec((0, 0.6, 0)), "m_Size": vec((1, 1.2, 1))}})
    level.behaviour(10103, 10100, "BreakableObject", intactModel=10111, explosionRadius=2.5, explosionDamage=200, maxHp=50, hp=50)
    level.box(10110, "Barrel Intact", (0, 0.6, 0), (1, 1.2, 1), 9050, wood, parent=10101, collider=False)
    for k, (x, z) in enumerate(((-0.4, 0.1), (0.3, -0.3), (0.2, 0.4))):
        level.box(10120 + 10 * k, "Barrel Stave %d" % (k + 1), (x, 0.1, z), (0.2, 0.2, 0.8), 9050, wood, parent=10101,
                  collider=False, active=0)
    stage_settings(level, (200, 150, 110), 20.0, 60.0, (120, 100, 90), (0, 0, -3))
    grid_graph(level, 30)
    # The shaman waits in its yard beyond the low wall until the player steps into the zone before it.
    stage_root(level, 102, lambda variant: [[spawn_point(level, 9720, "Archer Spawn", (2, 0, 3.5), variant, ARCHER, 2),
                                             spawn_point(level, 9730, "Shaman Zone", (0, 0, 6), variant, SHAMAN, 1,
                                                         radius=0.5, zone=(8, 2, 2))]])
    return level

# The tower's floors, each a wave of its own that the waves' keys take in turn: its monsters (race,
# count, level, where they come from), cleared together, then its goal zone, a glowing strip across
# one end of the hall that the floor result panel's way on signals. The floors end at the north and
# the south end by turns, and a floor's start zone lies across the end where it starts, where the
# last floor ended, so that the next floor's timer starts where its player stands. Each floor is
# harder than the last; after the fourth the keys come round again with the monsters' levels raised.
TOWER_FLOORS = [
    [(GOBLIN, 3, 1, (0, -2))],
    [(GOBLIN, 5, 3, (0, 2))],
    [(GOBLIN, 4, 5, (-3, -1)), (ARCHER, 2, 5, (3, -3))],
    [(GOBLIN, 4, 7, (-3, 1)), (ARCHER, 2, 7, (3, 3)), (SHAMAN, 1, 7, (0, 5))],
]
TOWER_END = 9.0  # the ends' strips from the hall's centre, the player's spawn in the south one
TOWER_STRIP = (22, 2, 5)
TOWER_SPAWN = (0, 0, -TOWER_END)

def floor_zone(level, id_, name, z, parent, cls, material=None):
    """A strip across the hall at z whose trigger runs `cls`; the goal's is drawn. Six ids from id_."""
    at = (0, 1, z)
    if material:
        level.box(id_, name, at, TOWER_STRIP, 9050, material, layer=2, parent=parent, trigger=True)
    else:
        level.game_object(id_, name, [(4, id_ + 1), (65, id_ + 4)], layer=2)
        level.transform(id_ + 1, id_, at, parent, TOWER_STRIP)
        level.add({"id": id_ + 4, "class": "BoxCollider", "fields": {"m_GameObject": id_, "m_Size": vec((1, 1, 1)), "m_IsTrigger": True}})
    level.script(9600 + len(level.scripts), cls)
    level.attach(id_ + 5, id_, cls)
    return id_ + 5

def tower_floor():
    level = level_base(obstacles=False)
    ground(level, (110, 110, 125))
    stone = level.material(10000, "Tower Stone", (90, 90, 105))
    goal = level.material(10002, "Goal Glow", (250, 230, 120))
    for k, (name, at, size) in enumerate((("North Wall", (0, 1.5, 12), (24, 3, 1)), ("South Wall", (0, 1.5, -12), (24, 3, 1)),
                                          ("East Wall", (12, 1.5, 0), (1, 3, 24)), ("West Wall", (-12, 1.5, 0), (1, 3, 24)))):
        level.box(10010 + 10 * k, name, at, size, 9050, stone, layer=16)
    level.point_light(10060, "Floor Torch", (0, 3, 0), (255, 200, 140), 1.0, 14.0)
    stage_settings(level, (60, 60, 80), 15.0, 45.0, (90, 90, 110), TOWER_SPAWN)
    grid_graph(level, 26)

    def floors(variant):
        waves = []
        for k, monsters in enumerate(TOWER_FLOORS):
            base = 10100 + 100 * k
            starts_south = k % 2 == 0
            points = [spawn_point(level, base + 10 * j, "Floor %d Spawn %d" % (k + 1, j + 1), (x, 0, z), variant, race, count,
                                  monster_level=monster_level)
                      for j, (race, count, monster_level, (x, z)) in enumerate(monsters)]
            # The start zone comes and goes with the floor's first monsters: a child of their spawn point.
            first = level.fields(points[0] - 1)["m_LocalPosition"]
            start_z = -TOWER_END if starts_south else TOWER_END
            zone = floor_zone(level, base + 60, "Floor %d Start" % (k + 1), start_z - first["z"], points[0] - 1, "FloorStartZone")
            level.fields(zone).update(maxTime=120, startTime=60)
            level.fields(base + 61)["m_LocalPosition"]["x"] = -first["x"]
            goal_zone = floor_zone(level, base + 70, "Floor %d Goal" % (k + 1), -start_z, variant, "FloorGoalZone", goal)
            waves.append([{"spawnPoints": points, "mode": 0}, {"spawnPoints": [goal_zone], "mode": 2}])
        return waves

    stage_root(level, 901, floors, useWaveKeys=True, timeLimit=120.0, timeWarning=60.0)
    return level

os.makedirs(out, exist_ok=True)
for k, make in enumerate((story_stage, second_stage, tower_floor)):
    level = make()
    level.link_children(9600)
    save("level%d.json" % k, dict(actor_level, objects=level.objs))
save("mainData.json", main)
save("sharedassets0.json", shared)
save("sharedassets1.json", screen_prefabs)
save("residents.json", {"objects": demo_residents, "resources": demo_resources})
