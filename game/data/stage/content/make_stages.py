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
the battle camera's key and fill lights, its glow (which the player's character switches on) and its timed flash (which the combo's finisher plays), render settings with the stage's lighting, battle set-up and grid graph, the player's spawn, the UI root with the stage's
result panel (which the root fills with the screens' stage result, "UI/StageResult" among the main
data's resources), the battle HUD of game/screens/battle/content/battle_hud.py (the timer, the pause
and continue screens, the player's gauges, potions, combo and fever, and the touch pad; the UI root's
labels over the actors are its prefabs in the shared assets), and the stage root with its variant,
its drops (every kill drops the gold coin; the second stage's kills may drop potions and the
warriors' helmet too, "Helmet/R_Warrior/Helmet_Drop" in the shared assets, beside a blade, an
accessory and an enhance material, which its chest drops with its potions, and the timed effects'
scrolls a room's wave may lay), spawn points and trigger zones:

- Stage01 (stage 101): two waves from spawn points that start themselves, taking turns by key: two
  groups of goblins (two, then three), then a horde of fourteen stronger goblins (level 10), enough
  hits in a chain for the player's fever, whose clearing ends in the stage's end handler;
- Stage02 (stage 102), laid out along the screen: beside the spawn a chest that drops potions round
  the player; a notice zone, a bone totem past it (a passive object with its gauge), a shrine that
  fills the hit points, a breakable barrel that bursts on the monsters round it, a group of archers, then
  goblins with three of the yard's goblin kinds, whose fall opens the yard's gate, then the yard's leaper
  alone, which comes when the player crosses its zone in the gate, with a spike trap off the way; past the gate a
  fixed-notice zone, then a shaman (a summoner, whose spawn point sends goblins) that comes when the
  player crosses its zone and whose fall opens a second gate (the yard's alarm and clock start as it
  comes, a strip on the way to the second gate stops the clock), beyond which a zone switches the
  stage's events off; a ring under the player that glows as it runs, and a marker over the
  shaman's place that a strip before its zone shows, turned to the player;
- Tower01 (stage 901, the tower): four floors on a walled hall, each a wave that takes its turn by
  key, harder than the last: its monsters, its start zone across the end where it starts (which
  starts the floor's timer again) and its goal zone across the other end (which ends the floor on
  the floor result panel);
- Room01 (stage 301, a room's match, play mode 2): a walled arena where the game server's wave
  comes from its far end, its spawn point keeping the server's timetable.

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


STAGES = [("Stage01", 101), ("Stage02", 102), ("Tower01", 901), ("Room01", 301)]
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


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


# A user tag's number: the tag manager's list in order, from 20000.
def tag_number(name):
    tags = next(o["fields"]["tags"] for o in main["objects"] if o["class"] == "TagManager")
    return 20000 + tags.index(name)


def yaw(degrees):
    return {"x": 0, "y": math.sin(math.radians(degrees) / 2), "z": 0, "w": math.cos(math.radians(degrees) / 2)}


def colour(r, g, b):
    return {"r": r / 255.0, "g": g / 255.0, "b": b / 255.0, "a": 1}


# The layer of what hides an actor from the camera (the actors' OccluderMask).
OCCLUDER_LAYER = 23
# How far an occluder stands inside its box's sides (the actors' CameraView.OccluderInset): a
# figure walking into the box meets the box's own collider. The occluder is a trigger, which the
# view check's casts meet and no figure collides with.
OCCLUDER_INSET = 0.1


# An occluder's scale in its box of `size`: as high, and the inset in from each side.
def occluder_scale(size):
    return (1 - 2 * OCCLUDER_INSET / size[0], 1, 1 - 2 * OCCLUDER_INSET / size[2])


class Description:
    """One serialized file's objects, with the few kinds of object the stages are made of."""

    def __init__(self, objects, default_file):
        self.objs = objects
        self.default_file = default_file  # the built-in resources' file index
        self.scripts = {o["fields"]["m_ClassName"]: o["id"] for o in objects if o["class"] == "MonoScript"}

    def add(self, o):
        self.objs.append(o)
        return o["id"]

    def script(self, id_, cls, namespace="", assembly="Assembly-CSharp.dll"):
        if cls not in self.scripts:
            self.scripts[cls] = self.add(
                {
                    "id": id_,
                    "class": "MonoScript",
                    "fields": {"m_Name": cls, "m_ClassName": cls, "m_Namespace": namespace, "m_AssemblyName": assembly},
                }
            )
        return self.scripts[cls]

    def game_object(self, id_, name, components, active=1, layer=0):
        self.add(
            {
                "id": id_,
                "class": "GameObject",
                "fields": {
                    "m_Component": [{"first": c, "second": i} for c, i in components],
                    "m_Name": name,
                    "m_Layer": layer,
                    "m_IsActive": active,
                },
            }
        )

    def tag(self, id_, name):
        self.fields(id_)["m_Tag"] = tag_number(name)

    # `turn`: degrees about the vertical.
    def transform(self, id_, owner, at=(0, 0, 0), parent=None, scale=(1, 1, 1), turn=0):
        fields = {"m_GameObject": owner, "m_LocalPosition": vec(at), "m_LocalScale": vec(scale)}
        if turn:
            fields["m_LocalRotation"] = yaw(turn)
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

    # A material of one colour, or of the picture `texture` describes. One colour reads the same at any
    # filtering: sampled at the nearest texel without mip levels, it costs far less per pixel.
    def material(self, id_, name, rgb, texture=None):
        if texture is None:
            texture = {
                "generate": "checker",
                "width": 8,
                "height": 8,
                "cells": 1,
                "colors": [list(rgb) + [255]] * 2,
                "mipmaps": False,
            }
            fields = {"m_Name": name, "m_TextureSettings": {"m_FilterMode": 0}}
        else:
            texture = dict(texture, mipmaps=True)
            fields = {"m_Name": name}
        self.add({"id": id_, "class": "Texture2D", "texture": dict(texture, format="RGB24"), "fields": fields})
        self.add(
            {
                "id": id_ + 1,
                "class": "Material",
                "fields": {
                    "m_Name": name,
                    "m_Shader": {"file": self.default_file, "id": 7},
                    "m_SavedProperties": {
                        "m_TexEnvs": [
                            {
                                "first": {"name": "_MainTex"},
                                "second": {"m_Texture": id_, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                            }
                        ],
                        "m_Floats": [],
                        "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}],
                    },
                },
            }
        )
        return id_ + 1

    # A drawn box: five ids from id_ (object, transform, filter, renderer, collider). One that
    # `hides` actors behind it from the camera holds an occluder (three ids more), which the actors'
    # view check meets, so that they take their see-through look there.
    def box(
        self,
        id_,
        name,
        at,
        size,
        mesh,
        material,
        layer=0,
        parent=None,
        collider=True,
        trigger=False,
        active=1,
        turn=0,
        hides=False,
    ):
        components = [(4, id_ + 1), (33, id_ + 2), (23, id_ + 3)] + ([(65, id_ + 4)] if collider else [])
        self.game_object(id_, name, components, active=active, layer=layer)
        self.transform(id_ + 1, id_, at, parent, size, turn)
        self.add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": mesh}})
        self.add({"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [material]}})
        if collider:
            self.box_collider(id_ + 4, id_, trigger)
        if hides:
            self.game_object(id_ + 5, name + " Occluder", [(4, id_ + 6), (65, id_ + 7)], layer=OCCLUDER_LAYER)
            self.transform(id_ + 6, id_ + 5, parent=id_ + 1, scale=occluder_scale(size))
            self.box_collider(id_ + 7, id_ + 5, True)

    def box_collider(self, id_, owner, trigger):
        self.add(
            {
                "id": id_,
                "class": "BoxCollider",
                "fields": {"m_GameObject": owner, "m_Size": vec((1, 1, 1)), "m_IsTrigger": trigger},
            }
        )

    def point_light(self, id_, name, at, rgb, intensity, reach, parent=None):
        self.game_object(id_, name, [(4, id_ + 1), (108, id_ + 2)])
        self.transform(id_ + 1, id_, at, parent)
        self.add(
            {
                "id": id_ + 2,
                "class": "Light",
                "fields": {
                    "m_GameObject": id_,
                    "m_Enabled": True,
                    "m_Type": 2,
                    "m_Color": colour(*rgb),
                    "m_Intensity": intensity,
                    "m_Range": reach,
                },
            }
        )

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
# The prefabs of the UI root's labels, HP bars, arrows and time bonuses over the actors, drawn from
# an atlas of their own from id 30000 on.
LABELS = 30000
labels = battle_hud.File()
battle_hud.atlas(labels, LABELS + 10, out)
label_scripts = battle_hud.scripts(
    labels, LABELS + 20, ("SpriteText", "UIButton", "UIMeterBar", "HudFlyer", "StateSprite")
)
LABEL_PREFABS = battle_hud.labels(labels, LABELS, label_scripts, out)
LABEL_PREFABS["timeBonusPrefab"] = battle_hud.time_bonus(labels, LABELS + 320, label_scripts)
PASSIVE_GAUGE = battle_hud.passive_gauge(labels, LABELS + 300, label_scripts["UIMeterBar"])
# The team battle's status panel ("UI/BattleStatus" among the main data's resources) draws on them too.
label_scripts.update(battle_hud.scripts(labels, LABELS + 25, ("BattleStatusController", "BattleStatusView")))
BATTLE_STATUS = LABELS + 400
battle_hud.status_panel(labels, BATTLE_STATUS, label_scripts)
shared["objects"] += labels.objects
# Items as they lie on the ground, from id 31000 on, one of each kind the device rolls itself: the
# model every helmet a warrior may wear drops as, a warrior's blade, an accessory and an enhance
# material, each by the resource path the item manager asks for it (among the main data's resources).
HELMET, BLADE, ACCESSORY, MATERIAL = 110000, 100000, 950010, 900020
drops = Description(shared["objects"], 1)
drop_mesh = drops.add({"id": 31030, "class": "Mesh", "mesh": {"name": "Item Drop", "primitive": "cube"}})
DROP_PREFABS = {}


def drop_prefab(id_, name, path, cls, item_type, rgb, size):
    drops.script(id_ + 10, cls)
    look = drops.material(id_ + 20, name, rgb)
    drops.game_object(id_, name, [(4, id_ + 1), (135, id_ + 2), (114, id_ + 3)])
    drops.transform(id_ + 1, id_)
    drops.add(
        {
            "id": id_ + 2,
            "class": "SphereCollider",
            "fields": {"m_GameObject": id_, "m_Enabled": True, "m_IsTrigger": True, "m_Radius": 0.6},
        }
    )
    drops.behaviour(
        id_ + 3, id_, cls, settings={"Type": item_type, "AnimationSpeed": 1}, model=id_ + 5, spinSpeed=0, dropId=-1
    )
    drops.box(
        id_ + 4,
        name.replace("Drop", "Model"),
        (0, size[1] / 2 + 0.05, 0),
        size,
        drop_mesh,
        look,
        parent=id_ + 1,
        collider=False,
    )
    drops.fields(id_ + 1)["m_Children"] = [id_ + 5]
    DROP_PREFABS[path] = id_


drop_prefab(31000, "Helmet Drop", "helmet/r_warrior/helmet_drop", "ArmorDrop", HELMET, (170, 170, 185), (0.4, 0.3, 0.4))
drop_prefab(31100, "Blade Drop", "weapon/r_warrior/blade_drop", "WeaponDrop", BLADE, (200, 200, 215), (0.12, 0.1, 0.9))
drop_prefab(
    31200, "Accessory Drop", "accessory/accessory_drop", "AccessoryDrop", ACCESSORY, (230, 190, 60), (0.25, 0.25, 0.25)
)
drop_prefab(
    31300, "Material Drop", "enhancematerial/item900020_drop", "PlainDrop", MATERIAL, (120, 200, 230), (0.3, 0.2, 0.3)
)
# The scrolls of the timed effects, which a room's wave may lay as its monsters' drops: each by its
# own path, as the item manager asks for one by its type.
for k, (scroll, rgb) in enumerate(
    (
        (900903, (240, 120, 60)),
        (900904, (90, 160, 240)),
        (900905, (120, 230, 120)),
        (900906, (220, 120, 230)),
        (900901, (240, 210, 90)),
        (900902, (90, 220, 210)),
    )
):
    drop_prefab(
        31400 + 100 * k,
        "Scroll Drop %d" % scroll,
        "timedeffect/item%d_drop" % scroll,
        "PlainDrop",
        scroll,
        rgb,
        (0.35, 0.1, 0.25),
    )
screens = os.path.join(here, "..", "..", "..", "screens", "content")
screen_prefabs = json.load(open(os.path.join(screens, "prefabs.json")))
for o in screen_prefabs["objects"]:
    if isinstance(o.get("text"), str) and o["text"].startswith(".."):
        o["text"] = os.path.relpath(os.path.join(screens, o["text"]), out)
screen_resources = json.load(open(os.path.join(screens, "resources.json")))
main["externals"].append("sharedassets1.assets")
RACES = {r["race"]: r["prefab"] for r in monsters["races"]}
GOBLIN, ARCHER, SHAMAN = 40, 90, 91
# The yard's goblin kinds, each with an attack of its own.
BRUTE, TRACKER, CHARGER, LEAPER = 120, 100, 80, 30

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
        o["fields"]["races"] += [
            {"race": race, "showcasePrefab": {"file": 1, "id": prefab}, "basePrefab": {"file": 1, "id": prefab}}
            for race, prefab in sorted(RACES.items())
        ]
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
        o["fields"]["m_Container"] += [
            {"first": name.lower(), "second": {"file": 1, "id": i}} for name, i in monsters["resources"]
        ]
        o["fields"]["m_Container"] += [
            {"first": path, "second": {"file": 1, "id": i}} for path, i in sorted(DROP_PREFABS.items())
        ]
        o["fields"]["m_Container"].append({"first": "ui/battlestatus", "second": {"file": 1, "id": BATTLE_STATUS}})
        o["fields"]["m_Container"] += [
            {"first": name.lower(), "second": {"file": 2, "id": screen_resources[name]}}
            for name in (
                "UI/MessageDialog",
                "UI/ModalBlocker",
                "UI/NoticePanel",
                "UI/StageResult",
                "UI/ItemSlot",
                "Gold/Item900003_Drop",
                "HealthPotion/Item900001_Drop",
                "EnergyPotion/Item900002_Drop",
            )
        ]
        demo_resources = {e["first"]: e["second"]["id"] for e in o["fields"]["m_Container"] if e["second"]["file"] == 1}

# ---- The levels.
# The screens are laid out for the menu's UI camera; the stage's, which draws the skill buttons, sees
# fewer units, so the result panel scales the screen down to fit.
UI_CAMERA = 9512
MAIN_CAMERA = 9011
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
        dropped = {9110 + k for k in range(9)} | {9120 + k for k in range(9)}
        keep = [o for o in keep if o["id"] not in dropped]
    level = Description(keep, 2)
    for cls in (
        "StageWaveController",
        "StageTrigger",
        "MonsterSpawnPoint",
        "StageEndHandler",
        "BattleSceneSetup",
        "StageRenderSettings",
        "UIRootController",
        "StageUiRoot",
        "BreakableObject",
        "TriggerZone",
        "StageGridGraph",
        "BattleDrops",
    ):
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
    # The UI root under the UI camera, and the panel where the stage's result shows.
    level.game_object(9800, "UI Root", [(4, 9801), (114, 9802), (114, 9803)], layer=battle_hud.UI_LAYER)
    level.transform(9801, 9800, parent=9511)
    level.behaviour(
        9802,
        9800,
        "UIRootController",
        pickupNoticeTime=2.0,
        noticeTimeLeft=2.0,
        showFps=False,
        allyIndicatorColor=colour(255, 255, 255),
        **battle_hud_nodes(level),
        **{field: {"file": 1, "id": prefab} for field, prefab in LABEL_PREFABS.items()}
    )
    level.behaviour(9803, 9800, "StageUiRoot", resultPanel=9810)
    # The skill buttons under the player's HUD where they stand, so that they turn with the UI camera
    # and go with the HUD, which a team battle's result hides.
    camera, player_hud, strip = level.fields(9511), level.fields(PLAYER_HUD + 1), level.fields(9541)
    strip["m_LocalPosition"] = vec(
        [strip["m_LocalPosition"][k] - camera["m_LocalPosition"][k] - player_hud["m_LocalPosition"][k] for k in "xyz"]
    )
    strip["m_Father"] = PLAYER_HUD + 1
    player_hud.setdefault("m_Children", []).append(9541)
    level.game_object(9810, "Stage Result", [(4, 9811)], active=0, layer=battle_hud.UI_LAYER)
    level.transform(9811, 9810, (0, 0, RESULT_DEPTH), parent=9801, scale=(RESULT_SCALE,) * 3)
    camera_glow(level)
    return level


GLOW_SHADER = os.path.relpath(os.path.join(here, "..", "..", "..", "effects", "shaders", "Glow.shader"), out)
FLASH_SHADER = os.path.relpath(os.path.join(here, "..", "..", "..", "effects", "shaders", "TimedFlash.shader"), out)


# The battle camera's glow, off until the player's character switches it on (which takes on the top
# quality tier only); the HUD's camera draws after it, so the HUD does not glow. The stages are lit
# bright: a lower threshold would lift the whole ground, where only what is brighter (a light cloth,
# the sky, a hit's flash) should glow.
def camera_glow(level):
    level.add({"id": 9060, "class": "Shader", "text": GLOW_SHADER, "fields": {"m_Name": "Effects/Glow"}})
    level.add(
        {
            "id": 9061,
            "class": "Material",
            "fields": {
                "m_Name": "Battle Glow",
                "m_Shader": 9060,
                "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": []},
            },
        }
    )
    level.script(9063, "ScreenSizedImageEffect")
    level.attach(
        9062,
        level.fields(MAIN_CAMERA)["m_GameObject"],
        "ScreenSizedImageEffect",
        glowMaterial=9061,
        gain=0.6,
        threshold=0.65,
        spread=1.0,
        extraBlurPass=False,
        divisor=4,
    )
    level.fields(9062)["m_Enabled"] = False
    # After the glow, on what it drew: the combo's finisher flares round the character (its step's
    # screen mark), on the top two quality tiers; dormant until then.
    level.add({"id": 9064, "class": "Shader", "text": FLASH_SHADER, "fields": {"m_Name": "Effects/TimedFlash"}})
    level.add(
        {
            "id": 9065,
            "class": "Material",
            "fields": {
                "m_Name": "Finisher Flash",
                "m_Shader": 9064,
                "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": []},
            },
        }
    )
    level.script(9067, "TimedScreenEffect", assembly="Assembly-CSharp-firstpass.dll")
    level.attach(
        9066, level.fields(MAIN_CAMERA)["m_GameObject"], "TimedScreenEffect", effectMaterial=9065, baseLevel=1.0
    )


# The battle HUD over the UI camera, drawn from an atlas of the level's own, from id 20000 on; the
# parts the UI root wires.
HUD = 20000
PLAYER_HUD = HUD + battle_hud.PLAYER_HUD


def battle_hud_nodes(level):
    hud = battle_hud.File()
    battle_hud.atlas(hud, HUD + 60, out)
    wired = battle_hud.nodes(hud, HUD, 9510, battle_hud.scripts(hud, HUD + 40))
    level.objs += hud.objects
    return wired


# The settings come first in the level (a level's behaviours wake in the order of their ids), so
# the battle's set-up lets the loading scene go before the stage's UI manager and cameras wake.
# The stage's lighting, which the player's character applies to its own light and the camera's:
# the character's colour and strength (per pixel and per vertex alike), the fill lights' colour
# and strength, and the key light's.
def stage_lighting(character, strength, fill, fill_strength, key, key_strength):
    return {
        "value5": strength,
        "colour6": colour(*character),
        "value7": 8.0,
        "value8": 0,
        "value9": strength,
        "value10": 8.0,
        "value11": fill_strength,
        "colour12": colour(*fill),
        "value13": key_strength,
        "colour14": colour(*key),
        "value15": strength,
        "value16": 8.0,
    }


def stage_settings(level, fog, fog_start, fog_end, ambient, spawn, lighting):
    level.game_object(8950, "Stage Settings", [(4, 8951), (114, 8952), (114, 8953)])
    level.transform(8951, 8950)
    level.behaviour(
        8952,
        8950,
        "StageRenderSettings",
        fogColor=colour(*fog),
        fogStart=fog_start,
        fogEnd=fog_end,
        ambientLight=colour(*ambient),
        **lighting
    )
    camera_lights(level)
    level.behaviour(8953, 8950, "BattleSceneSetup")
    level.game_object(9660, "PlayerSpawn", [(4, 9661)])
    level.transform(9661, 9660, spawn)


# The lights that turn with the battle camera: its key light from above the camera, which the
# lowest quality leaves off, and a fill light from below; the stage's lighting gives their colours.
def camera_lights(level):
    for id_, name, pitch in ((9690, "KeyLight", 35), (9693, "Fill Light", -20)):
        level.game_object(id_, name, [(4, id_ + 1), (108, id_ + 2)])
        level.transform(id_ + 1, id_, parent=MAIN_CAMERA)
        half = math.radians(pitch) / 2
        level.fields(id_ + 1)["m_LocalRotation"] = {"x": math.sin(half), "y": 0, "z": 0, "w": math.cos(half)}
        level.add(
            {
                "id": id_ + 2,
                "class": "Light",
                "fields": {
                    "m_GameObject": id_,
                    "m_Enabled": True,
                    "m_Type": 1,
                    "m_Color": colour(255, 255, 255),
                    "m_Intensity": 0.2,
                },
            }
        )


def ground(level, rgb):
    for o in level.objs:
        if o["id"] == 9051:
            o["texture"]["colors"] = [list(rgb) + [255]] * 2


# A spawn point with its trigger, holding one spawner; six ids from id_. A point with a zone (its
# size) starts when the player enters it rather than by itself; its monsters come at `monster_level`.
# Returns the trigger's id.
def spawn_point(level, id_, name, at, parent, race, count, radius=2.0, zone=None, monster_level=1, turn=0):
    if zone:
        level.game_object(id_, name, [(4, id_ + 1), (114, id_ + 2), (65, id_ + 6)])
        level.behaviour(id_ + 2, id_, "TriggerZone", attackerLimits=ATTACKER_LIMITS, action=0, remaining=1)
        level.add(
            {
                "id": id_ + 6,
                "class": "BoxCollider",
                "fields": {"m_GameObject": id_, "m_IsTrigger": True, "m_Center": vec((0, 1, 0)), "m_Size": vec(zone)},
            }
        )
    else:
        level.game_object(id_, name, [(4, id_ + 1), (114, id_ + 2)])
        level.behaviour(id_ + 2, id_, "StageTrigger", selfStart=True, attackerLimits=ATTACKER_LIMITS)
    level.transform(id_ + 1, id_, at, parent, turn=turn)
    level.game_object(id_ + 3, name + "er", [(4, id_ + 4), (114, id_ + 5)])
    level.transform(id_ + 4, id_ + 3, parent=id_ + 1)
    level.behaviour(
        id_ + 5,
        id_ + 3,
        "MonsterSpawnPoint",
        settings={
            "race": race,
            "count": count,
            "radius": radius,
            "interval": 0.2,
            "level": monster_level,
            "levelStep": 5,
            "spawnParams": {"first": 0.3, "second": 0.7, "third": 5.0},
        },
        feedback={"cameraAnimation": -1, "speed": 1.0},
    )
    return id_ + 2


# The grid graph the monsters find their paths on, scanned over the ground round the stage's centre.
def grid_graph(level, size):
    level.game_object(9680, "Grid Graph", [(4, 9681), (114, 9682)])
    level.transform(9681, 9680)
    level.behaviour(
        9682,
        9680,
        "StageGridGraph",
        size={"x": size, "y": size},
        cellSize=0.5,
        probeDiameter=1.2,
        obstacleLayers=(1 << 16) | (1 << 17) | (1 << 22) | (1 << 24),
        groundLayers=1 << 10,
    )


# The turn of a camera that looks down at `pitch` degrees from `yaw` degrees round its target, as
# the battle camera stands.
def look_rotation(yaw, pitch):
    y, x = math.radians(yaw + 180.0) / 2, math.radians(pitch) / 2
    return {
        "x": math.cos(y) * math.sin(x),
        "y": math.sin(y) * math.cos(x),
        "z": -math.sin(y) * math.sin(x),
        "w": math.cos(y) * math.cos(x),
    }


# What every monster of a stage may drop besides its own drops, by item type with its weight: each
# kill drops the gold coin.
STAGE_DROPS = {900003: 1.0}


# A drop group: one roll of it drops at most one of its item types, each by its weight.
def drop_group(weights):
    return {
        "Entries": [
            {"DropType": t, "Weight": w, "Disabled": False, "MaxPlayerLevel": 0} for t, w in sorted(weights.items())
        ],
        "GroupCount": 1,
        "GroupWeight": 1,
    }


# The stage root with one variant; its groups' spawn points are made by `groups` under the variant
# (a group is its spawn point's trigger, or a dict of the group's fields with the trigger as its
# "point" or its triggers as its "spawnPoints"). The variant's drops, groups of item types by weight
# (`drops`), are the scene's while it is the chosen one, with the variant's gold factor.
def group_fields(entry):
    fields = dict(entry) if isinstance(entry, dict) else {"point": entry}
    if "point" in fields:
        fields["spawnPoints"] = [fields.pop("point")]
    fields.setdefault("mode", 0)
    return fields


def stage_root(level, number, groups, drops=(STAGE_DROPS,), **controller):
    level.game_object(9700, "StageRoot", [(4, 9701)])
    level.transform(9701, 9700)
    level.game_object(9710, str(number), [(4, 9711), (114, 9712), (114, 9713), (114, 9714)])
    level.transform(9711, 9710, parent=9701)
    waves = groups(9711)
    fields = {
        "itemDropLists": [{"itemTypes": sorted(t for group in drops for t in group)}],
        "cameraAngle1": 45.0,
        "cameraAngle2": 45.0,
        "goldFactor": 1.0,
        "timeLimit": 600.0,
        "timeWarning": 120.0,
        "maxKey": -1,
    }
    fields.update(controller)
    fields["waves"] = [
        {
            "groups": [group_fields(p) for p in wave],
            "endHandler": 9713,
            "key": -1 if not controller.get("useWaveKeys") else k,
        }
        for k, wave in enumerate(waves)
    ]
    level.behaviour(9712, 9710, "StageWaveController", **fields)
    # The labels over the actors keep the turn of the UI root, and the arrows to actors off screen
    # lie in the UI camera's plane: so the UI camera is turned the way the battle camera looks at
    # the player from the stage's angles, and the labels face it.
    level.fields(9511)["m_LocalRotation"] = look_rotation(fields["cameraAngle1"], fields["cameraAngle2"])
    level.behaviour(9713, 9710, "StageEndHandler", success=True)
    common = [drop_group(group) for group in drops]
    level.behaviour(9714, 9710, "BattleDrops", commonDrops=common, goldFactor=fields["goldFactor"])


def story_stage():
    level = level_base(obstacles=True)
    stage_settings(
        level,
        (150, 170, 190),
        25.0,
        70.0,
        (110, 110, 120),
        (0, 0, -6),
        stage_lighting((255, 214, 170), 0.3, (170, 190, 230), 0.04, (255, 240, 215), 0.08),
    )
    grid_graph(level, 30)
    # The second wave comes once the first is cleared, a horde big enough for the player's fever.
    stage_root(
        level,
        101,
        lambda variant: [
            [
                spawn_point(level, 9720, "Gate Spawn", (1.5, 0, -2.5), variant, GOBLIN, 2),
                spawn_point(level, 9730, "Wall Spawn", (-6, 0, 6), variant, GOBLIN, 3),
            ],
            [spawn_point(level, 9740, "Horde Spawn", (-3, 0, 5), variant, GOBLIN, 14, radius=3.0, monster_level=10)],
        ],
        useWaveKeys=True,
        maxKey=1,
    )
    return level


# The second stage is laid out along the screen: `yard(r, d)` is the point r units to the right of
# the stage's centre and d units down the screen as the battle camera looks at it from 45 degrees.
def yard(r, d, height=0.0):
    return ((d - r) / math.sqrt(2), height, (r + d) / math.sqrt(2))


# A trigger volume of one zone kind, on the layer that only bodies reach.
def zone(level, id_, name, at, size, cls, turn=0, **fields):
    level.game_object(id_, name, [(4, id_ + 1), (65, id_ + 2), (114, id_ + 3)], layer=2)
    level.transform(id_ + 1, id_, at, turn=turn)
    level.add(
        {
            "id": id_ + 2,
            "class": "BoxCollider",
            "fields": {"m_GameObject": id_, "m_IsTrigger": True, "m_Center": vec((0, 1, 0)), "m_Size": vec(size)},
        }
    )
    level.behaviour(id_ + 3, id_, cls, **fields)


def clip(level, id_, name, path, frames, prop="m_LocalPosition"):
    level.add(
        {
            "id": id_,
            "class": "AnimationClip",
            "clip": {
                "name": name,
                "wrapMode": 1,
                "curves": [
                    {
                        "path": path,
                        "class": "Transform",
                        "property": prop,
                        "keys": [[t, list(v), [0] * len(v), [0] * len(v)] for t, v in frames],
                    }
                ],
            },
        }
    )
    return id_


def animation(level, id_, owner, clips):
    level.add(
        {
            "id": id_,
            "class": "Animation",
            "fields": {
                "m_GameObject": owner,
                "m_Enabled": True,
                "m_Animation": clips[0],
                "m_Animations": clips,
                "m_PlayAutomatically": False,
            },
        }
    )


# A wall across the second stage's way at `r` with a gate as wide as the way, whose bars sink
# into the ground as it opens; ids from id_ (the gate's behaviour id_ + 103). Its walls hold
# occluders, as the stages' other walls do.
def yard_gate(level, id_, name, r, stone, iron):
    for k, d in enumerate((-9, 9)):
        level.box(
            id_ + 10 * k,
            "%s Wall %d" % (name, k + 1),
            yard(r, d, 1),
            (6, 2, 0.6),
            9050,
            stone,
            layer=16,
            turn=-45,
            hides=True,
        )
    level.game_object(id_ + 100, name, [(4, id_ + 101), (111, id_ + 102), (114, id_ + 103)], layer=16)
    level.transform(id_ + 101, id_ + 100, yard(r, 0), turn=-45)
    sink_bars = clip(level, id_ + 104, name + " Open", "Bars", [(0, (0, 1, 0)), (1.0, (0, -1.1, 0))])
    raise_bars = clip(level, id_ + 105, name + " Close", "Bars", [(0, (0, -1.1, 0)), (1.0, (0, 1, 0))])
    animation(level, id_ + 102, id_ + 100, [sink_bars, raise_bars])
    level.behaviour(id_ + 103, id_ + 100, "Gate", openClip=sink_bars, closeClip=raise_bars)
    level.box(id_ + 110, "Bars", (0, 1, 0), (12, 2, 0.3), 9050, iron, layer=16, parent=id_ + 101)


# Potions and the warriors' helmet beside every kill's gold coin, each by its weight.
SECOND_STAGE_DROPS = (STAGE_DROPS, {900001: 0.3, 900002: 0.15, HELMET: 0.05})


def second_stage():
    level = level_base(obstacles=False)
    ground(level, (175, 150, 100))
    for cls in (
        "RestoreShrine",
        "TreasureChest",
        "Gate",
        "HazardTrap",
        "TimedBillboard",
        "GaugedActorController",
        "NoticeZone",
        "FixedNoticeZone",
        "EventTriggerOffZone",
        "AnchorToTarget",
        "SpeedTintDriver",
        "TargetMarker",
        "InertActor",
        "SpriteBatcher",
        "SpriteSheetAnimator",
    ):
        level.script(9600 + len(level.scripts), cls)
    stone = level.material(10000, "Sandstone", (160, 120, 90))
    wood = level.material(10002, "Barrel Wood", (120, 80, 40))
    glow = level.material(10004, "Shrine Glow", (120, 230, 160))
    iron = level.material(10006, "Gate Iron", (70, 70, 80))
    bone = level.material(10008, "Totem Bone", (225, 215, 180))
    across = -45  # a wall's length along the screen's depth, across the way
    level.box(10010, "East Pillar", yard(3, -8, 1.5), (1.2, 3, 1.2), 9050, stone, layer=17, hides=True)
    level.box(10020, "West Pillar", yard(-2, 8, 1.5), (1.2, 3, 1.2), 9050, stone, layer=17, hides=True)
    # The brazier's light is one the player's character keeps per-vertex, off at the lowest quality.
    level.point_light(10040, "Brazier Light", yard(13, -3, 2.5), (255, 150, 70), 1.2, 9.0)
    level.tag(10040, "SceneLight")
    # Its flame a flip-book of four cells in a row, bright and dim by turns, flickering as it loops.
    flame = level.material(
        10045,
        "Brazier Flame",
        None,
        texture={
            "generate": "stripes",
            "width": 32,
            "height": 8,
            "cells": 4,
            "colors": [[255, 200, 80, 255], [220, 90, 30, 255]],
        },
    )
    level.box(10050, "Brazier Flame", yard(13, -3, 1.9), (0.35, 0.5, 0.35), 9050, flame, collider=False)
    level.fields(10050)["m_Component"].append({"first": 114, "second": 10055})
    level.behaviour(
        10055, 10050, "SpriteSheetAnimator", columns=4, rows=1, playOnStart=True, startDuration=0.8, loop=True
    )

    # The barrel stands in the way; broken, its staves show.
    level.game_object(10100, "Barrel", [(4, 10101), (65, 10102), (114, 10103)], layer=13)
    level.transform(10101, 10100, yard(-0.5, 0))
    level.add(
        {
            "id": 10102,
            "class": "BoxCollider",
            "fields": {"m_GameObject": 10100, "m_Center": vec((0, 0.6, 0)), "m_Size": vec((1, 1.2, 1))},
        }
    )
    level.behaviour(
        10103, 10100, "BreakableObject", intactModel=10111, explosionRadius=2.5, explosionDamage=200, maxHp=50, hp=50
    )
    level.box(10110, "Barrel Intact", (0, 0.6, 0), (1, 1.2, 1), 9050, wood, parent=10101, collider=False)
    for k, (x, z) in enumerate(((-0.4, 0.1), (0.3, -0.3), (0.2, 0.4))):
        level.box(
            10120 + 10 * k,
            "Barrel Stave %d" % (k + 1),
            (x, 0.1, z),
            (0.2, 0.2, 0.8),
            9050,
            wood,
            parent=10101,
            collider=False,
            active=0,
        )

    # The shrine beside the way fills the hit points of whoever walks up to it, under a sign that
    # faces the camera.
    level.game_object(10200, "Shrine", [(4, 10201), (65, 10202), (114, 10203)])
    level.transform(10201, 10200, yard(-1.2, -1.4))
    level.add(
        {
            "id": 10202,
            "class": "BoxCollider",
            "fields": {"m_GameObject": 10200, "m_Center": vec((0, 0.5, 0)), "m_Size": vec((1, 1, 1))},
        }
    )
    level.behaviour(10203, 10200, "RestoreShrine", bodyRenderer=10213, restoreKind=0)
    level.box(10210, "Shrine Stone", (0, 0.5, 0), (0.8, 1, 0.8), 9050, glow, parent=10201, collider=False)
    level.box(10220, "Shrine Sign", (0, 1.6, 0), (0.8, 0.4, 0.05), 9050, stone, parent=10201, collider=False)
    level.attach(10225, 10220, "TimedBillboard", lifetime=-1.0)

    # The bone totem up the screen past the notice's zone takes the blows of a monster and does
    # nothing, its hit points on a gauge; it sinks slowly when it breaks, and is gone.
    level.game_object(10300, "Totem", [(4, 10301), (65, 10302), (111, 10303), (114, 10304)], layer=13)
    level.transform(10301, 10300, yard(-4.5, -1.2))
    level.add(
        {
            "id": 10302,
            "class": "BoxCollider",
            "fields": {"m_GameObject": 10300, "m_Center": vec((0, 0.9, 0)), "m_Size": vec((0.8, 1.8, 0.8))},
        }
    )
    sink = clip(level, 10305, "Totem Sink", "Totem Body", [(0, (0, -0.9, 0)), (0.25, (0, 0.9, 0))])
    animation(level, 10303, 10300, [sink])
    level.behaviour(
        10304,
        10300,
        "GaugedActorController",
        deathClip=sink,
        gaugePrefab={"file": 1, "id": PASSIVE_GAUGE},
        faction=10,
        maxHp=120,
        hp=120,
    )
    level.box(10310, "Totem Body", (0, 0.9, 0), (0.6, 1.8, 0.6), 9050, bone, parent=10301, collider=False)

    # The spike trap off the way, away from the fights, hurts a player who steps on it every few seconds.
    level.game_object(10400, "Spike Trap", [(4, 10401), (111, 10402), (114, 10403)])
    level.transform(10401, 10400, yard(0, -4.5))
    spikes = clip(
        level,
        10404,
        "Spikes Up",
        "Spikes",
        [(0, (0, -0.3, 0)), (0.2, (0, 0.15, 0)), (0.8, (0, 0.15, 0)), (1.0, (0, -0.3, 0))],
    )
    animation(level, 10402, 10400, [spikes])
    level.behaviour(
        10403,
        10400,
        "HazardTrap",
        fireClip=spikes,
        mode=1,
        startDelay=1.0,
        interval=3.0,
        baseDamage=20,
        radius=0.9,
        activeTime=0.8,
    )
    level.box(10410, "Spikes", (0, -0.3, 0), (1.6, 0.4, 1.6), 9050, iron, parent=10401, collider=False)

    # A practice post behind the spawn, out of the fights' way: it keeps the hits it takes on its
    # hit points and starts nothing of an actor's own.
    level.game_object(10450, "Practice Post", [(4, 10451), (65, 10452), (114, 10453)], layer=13)
    level.transform(10451, 10450, yard(-11, 3))
    level.add(
        {
            "id": 10452,
            "class": "BoxCollider",
            "fields": {"m_GameObject": 10450, "m_Center": vec((0, 0.9, 0)), "m_Size": vec((0.5, 1.8, 0.5))},
        }
    )
    level.behaviour(10453, 10450, "InertActor", faction=10, maxHp=500, hp=500)
    level.box(10460, "Practice Post Body", (0, 0.9, 0), (0.4, 1.8, 0.4), 9050, wood, parent=10451, collider=False)

    # The yard's wall across the way with its gate, as wide as the way, whose bars sink into the
    # ground once the goblins are down; a second one at the yard's far end opens once the shaman's
    # group is down.
    for k, (name, r) in enumerate((("Yard Gate", 8.5), ("End Gate", 19.5))):
        yard_gate(level, 10500 + 500 * k, name, r, stone, iron)
    # Over the end gate a banner of the HUD's sprites, its cloth and its coin drawn together by one
    # batcher, in the order of their slots.
    level.game_object(10980, "Gate Banner", [(4, 10981), (137, 10982), (114, 10983)])
    level.transform(10981, 10980, yard(19.5, 0, 3.2), turn=-45)
    level.add(
        {
            "id": 10982,
            "class": "SkinnedMeshRenderer",
            "fields": {
                "m_GameObject": 10980,
                "m_Enabled": True,
                "m_Materials": [battle_hud.art.material],
                "m_UpdateWhenOffscreen": True,
            },
        }
    )
    level.behaviour(10983, 10980, "SpriteBatcher", winding=1, growBy=10, autoBounds=1)
    sprite_script = HUD + 40 + battle_hud.CLASSES.index("StateSprite")
    for k, (name, cell, size) in enumerate(
        (("Banner Cloth", "panel", (3.0, 1.0)), ("Banner Coin", "coin", (0.5, 0.5)))
    ):
        level.game_object(10985 + 5 * k, name, [(4, 10986 + 5 * k), (114, 10987 + 5 * k)])
        level.transform(10986 + 5 * k, 10985 + 5 * k, (0, 0, -0.05 * k), parent=10981)
        level.add(
            {
                "id": 10987 + 5 * k,
                "class": "MonoBehaviour",
                "atlasFrames": battle_hud.art.atlas,
                "fields": {
                    "m_GameObject": 10985 + 5 * k,
                    "m_Enabled": True,
                    "m_Script": sprite_script,
                    "plane": 0,
                    "winding": 1,
                    "anchorMode": 4,
                    "color": battle_hud.WHITE,
                    "batched": 1,
                    "batcher": 10983,
                    "batchOrder": k,
                    "width": size[0],
                    "height": size[1],
                    "states": battle_hud.states(["Idle"], [cell]),
                },
            }
        )

    # The chest up the screen from the spawn faces it, so that its potions, and an item of each kind
    # laid on the ground, fall round the player as the stage starts.
    level.game_object(10700, "Chest", [(4, 10701), (65, 10702), (111, 10703), (114, 10704)])
    level.transform(10701, 10700, yard(-8, -2.2), turn=45)
    level.add(
        {
            "id": 10702,
            "class": "BoxCollider",
            "fields": {"m_GameObject": 10700, "m_Center": vec((0, 0.4, 0)), "m_Size": vec((1.2, 0.8, 0.8))},
        }
    )
    lid = clip(
        level, 10705, "Chest Open", "Lid", [(0, (0, 0, 0, 1)), (0.5, (-0.5, 0, 0, 0.866))], prop="m_LocalRotation"
    )
    animation(level, 10703, 10700, [lid])
    level.behaviour(
        10704,
        10700,
        "TreasureChest",
        openClip=lid,
        dropTable=[drop_group({900001: 1.0})] * 6
        + [drop_group({t: 1.0}) for t in (HELMET, BLADE, ACCESSORY, MATERIAL)],
    )
    level.box(10710, "Chest Body", (0, 0.3, 0), (1.2, 0.6, 0.8), 9050, wood, parent=10701, collider=False)
    level.game_object(10720, "Lid", [(4, 10721)])
    level.transform(10721, 10720, (0, 0.6, -0.4), parent=10701)
    level.box(10730, "Lid Board", (0, 0.1, 0.4), (1.2, 0.2, 0.8), 9050, wood, parent=10721, collider=False)

    # The zones on the way, across it: a notice with the archers' number as the player sets out, a
    # fixed notice past the gate, and the end of the stage's events at the yard's far end.
    zone(
        level,
        10800,
        "Road Notice",
        yard(-6, 0),
        (12, 2, 1),
        "NoticeZone",
        turn=across,
        textKey="stage_notice_yard",
        textArgs=["2"],
    )
    zone(level, 10810, "Gate Notice", yard(9.5, 0), (12, 2, 1), "FixedNoticeZone", turn=across)
    zone(level, 10820, "Yard End", yard(22.5, 0), (12, 2, 3), "EventTriggerOffZone", turn=across)

    # A ring under the player's feet keeps to the character and glows as it runs.
    ring = level.material(10900, "Speed Ring", (255, 255, 255))
    level.box(10910, "Speed Ring", yard(-8, 0, 0.03), (1.4, 0.02, 1.4), 9050, ring, collider=False)
    level.attach(10915, 10910, "AnchorToTarget", offset=vec((0, 0.03, 0)))
    level.attach(
        10916,
        10910,
        "SpeedTintDriver",
        slowValue={"x": 0.3, "y": 0.3, "z": 0.4, "w": 1},
        fastValue={"x": 1, "y": 0.85, "z": 0.3, "w": 1},
    )

    # Over the shaman's place a marker waits, shown by a strip across the way past the fixed notice:
    # it turns to the player as the player comes into the yard, grows and goes.
    gold = level.material(10920, "Marker Gold", (255, 200, 60))
    level.box(10930, "Shaman Marker", yard(13.5, 0, 2.2), (0.25, 0.25, 0.8), 9050, gold, collider=False, active=0)
    level.attach(
        10935,
        10930,
        "TargetMarker",
        duration=2.0,
        colorFrom=colour(255, 255, 255),
        colorTo=colour(255, 200, 60),
        scaleFrom=vec((1, 1, 1)),
        scaleTo=vec((1.6, 1.6, 1.6)),
    )
    zone(
        level,
        10940,
        "Yard Watch",
        yard(10.25, 0),
        (12, 2, 0.5),
        "TriggerZone",
        turn=across,
        target=10930,
        action=2,
        remaining=1,
    )

    # Once the shaman is about, the yard's alarm shuts the gate behind the player and starts the
    # yard's clock, shown on the screen, with its lamp lit by the end gate; a strip on the way to that
    # gate plays the clock's stop, which puts the countdown, the lamp and the clock away, done before
    # the zone beyond the gate switches the triggers off.
    for cls in ("MonsterPresenceTrigger", "CountdownTrigger", "TriggerDeactivator"):
        level.script(9600 + len(level.scripts), cls)
    level.game_object(11200, "Yard Alarm", [(4, 11201), (114, 11202)])
    level.transform(11201, 11200, yard(13.5, 0))
    level.behaviour(
        11202,
        11200,
        "MonsterPresenceTrigger",
        prerequisite=9742,
        attackerLimits=ATTACKER_LIMITS,
        checkInterval=0.5,
        gateActions=[{"gate": 10603, "open": False, "animated": True}],
    )
    lamp = level.material(11250, "Clock Lamp", (255, 90, 60))
    level.game_object(11210, "Yard Clock", [(4, 11211), (111, 11213), (114, 11212), (114, 11214)])
    level.transform(11211, 11210, yard(18.5, 4))
    level.box(11260, "Yard Clock Lamp", (0, 1.2, 0), (0.4, 0.4, 0.4), 9050, lamp, parent=11211, collider=False)
    level.behaviour(
        11212,
        11210,
        "CountdownTrigger",
        prerequisite=11202,
        attackerLimits=ATTACKER_LIMITS,
        duration=180.0,
        showCountdown=True,
    )
    # Its lamp, then the clock itself, which would show its countdown again the next frame.
    level.behaviour(11214, 11210, "TriggerDeactivator", objects=[11261, 11211])
    # The stop dims the lamp, then calls the clock's own steps by name in one frame: the countdown
    # hidden, then the clock put away before it shows the countdown again. A clip's events of one
    # time go off in the reverse of the order they are added in.
    stop = clip(
        level,
        11215,
        "Yard Clock Stop",
        "Yard Clock Lamp",
        [(0, (0.4, 0.4, 0.4)), (0.3, (0.1, 0.1, 0.1))],
        prop="m_LocalScale",
    )
    next(o for o in level.objs if o["id"] == stop)["clip"]["events"] = [
        {"time": 0.3, "functionName": "Deactivate"},
        {"time": 0.3, "functionName": "HideCountdown"},
    ]
    animation(level, 11213, 11210, [stop])
    zone(
        level,
        11220,
        "Clock Stop",
        yard(16, 0),
        (12, 2, 0.5),
        "TriggerZone",
        turn=across,
        target=11210,
        action=4,
        remaining=1,
    )

    stage_settings(
        level,
        (200, 150, 110),
        20.0,
        60.0,
        (120, 100, 90),
        yard(-8, 0),
        stage_lighting((255, 190, 140), 0.3, (220, 180, 150), 0.04, (255, 215, 175), 0.08),
    )
    grid_graph(level, 30)
    # Archers shoot from beyond the barrel; once they fall, goblins come at the player, and their
    # fall opens the gate to the yard. Then the yard's leaper comes alone as the player walks through
    # the gate, so that it leaps at a player who has stopped striking, and no other monster's blows
    # add to its own. Its zone lies in the shut gate's bars: a player who fought the goblins standing
    # where the zone would be before the gate would never enter it again, and the leaper never come. Past the gate the shaman, a summoner, waits for the
    # player to cross its zone and sends goblins of its own; its fall opens the gate at the yard's
    # far end.
    stage_root(
        level,
        102,
        lambda variant: [
            [
                spawn_point(level, 9720, "Archer Spawn", yard(3.5, 0), variant, ARCHER, 2),
                {
                    "spawnPoints": [spawn_point(level, 9730, "Goblin Spawn", yard(4.5, 1.0), variant, GOBLIN, 3)]
                    + [
                        spawn_point(level, 9750 + 10 * k, name + " Spawn", yard(*at), variant, race, 1)
                        for k, (name, race, at) in enumerate(
                            (
                                ("Brute", BRUTE, (5.5, 2.5)),
                                ("Tracker", TRACKER, (5.5, -1.5)),
                                ("Charger", CHARGER, (3.5, 2.5)),
                            )
                        )
                    ],
                    "gateActions": [{"gate": 10603, "open": True, "animated": False}],
                },
                spawn_point(
                    level,
                    9780,
                    "Leaper Zone",
                    yard(8.5, 0),
                    variant,
                    LEAPER,
                    1,
                    radius=0.5,
                    zone=(12, 2, 0.3),
                    turn=across,
                ),
                {
                    "point": spawn_point(
                        level,
                        9740,
                        "Shaman Zone",
                        yard(13.5, 0),
                        variant,
                        SHAMAN,
                        1,
                        radius=0.5,
                        zone=(12, 2, 6),
                        turn=across,
                    ),
                    "gateActions": [{"gate": 11103, "open": True, "animated": False}],
                },
            ]
        ],
        drops=SECOND_STAGE_DROPS,
    )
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
        level.add(
            {
                "id": id_ + 4,
                "class": "BoxCollider",
                "fields": {"m_GameObject": id_, "m_Size": vec((1, 1, 1)), "m_IsTrigger": True},
            }
        )
    level.script(9600 + len(level.scripts), cls)
    level.attach(id_ + 5, id_, cls)
    return id_ + 5


def tower_floor():
    level = level_base(obstacles=False)
    ground(level, (110, 110, 125))
    stone = level.material(10000, "Tower Stone", (90, 90, 105))
    goal = level.material(10002, "Goal Glow", (250, 230, 120))
    # The hall's walls, of one stone, are drawn as one mesh that their group combines as it starts.
    level.script(9600 + len(level.scripts), "ChildMeshCombiner")
    level.game_object(10090, "Hall Walls", [(4, 10091), (114, 10092)], layer=16)
    level.transform(10091, 10090)
    level.behaviour(10092, 10090, "ChildMeshCombiner", generateStrips=True)
    for k, (name, at, size) in enumerate(
        (
            ("North Wall", (0, 1.5, 12), (24, 3, 1)),
            ("South Wall", (0, 1.5, -12), (24, 3, 1)),
            ("East Wall", (12, 1.5, 0), (1, 3, 24)),
            ("West Wall", (-12, 1.5, 0), (1, 3, 24)),
        )
    ):
        level.box(10010 + 10 * k, name, at, size, 9050, stone, layer=16, parent=10091, hides=True)
    level.point_light(10060, "Floor Torch", (0, 3, 0), (255, 200, 140), 1.0, 14.0)
    level.tag(10060, "SceneLight")
    stage_settings(
        level,
        (60, 60, 80),
        15.0,
        45.0,
        (90, 90, 110),
        TOWER_SPAWN,
        stage_lighting((190, 205, 255), 0.35, (140, 140, 200), 0.05, (215, 215, 255), 0.1),
    )
    grid_graph(level, 26)

    def floors(variant):
        waves = []
        for k, monsters in enumerate(TOWER_FLOORS):
            base = 10100 + 100 * k
            starts_south = k % 2 == 0
            points = [
                spawn_point(
                    level,
                    base + 10 * j,
                    "Floor %d Spawn %d" % (k + 1, j + 1),
                    (x, 0, z),
                    variant,
                    race,
                    count,
                    monster_level=monster_level,
                )
                for j, (race, count, monster_level, (x, z)) in enumerate(monsters)
            ]
            # The start zone comes and goes with the floor's first monsters: a child of their spawn point.
            first = level.fields(points[0] - 1)["m_LocalPosition"]
            start_z = -TOWER_END if starts_south else TOWER_END
            zone = floor_zone(
                level, base + 60, "Floor %d Start" % (k + 1), start_z - first["z"], points[0] - 1, "FloorStartZone"
            )
            level.fields(zone).update(maxTime=120, startTime=60)
            level.fields(base + 61)["m_LocalPosition"]["x"] = -first["x"]
            goal_zone = floor_zone(
                level, base + 70, "Floor %d Goal" % (k + 1), -start_z, variant, "FloorGoalZone", goal
            )
            waves.append([{"spawnPoints": points, "mode": 0}, {"spawnPoints": [goal_zone], "mode": 2}])
        return waves

    stage_root(level, 901, floors, useWaveKeys=True, timeLimit=120.0, timeWarning=60.0)
    return level


# A room's match: the players start at the near end of a walled arena, and the game server sends
# its wave from the far end, where the variant's spawn point stands.
def room_stage():
    level = level_base(obstacles=False)
    ground(level, (120, 140, 110))
    stone = level.material(10000, "Arena Stone", (130, 125, 115))
    for k, (name, at, size) in enumerate(
        (
            ("North Wall", (0, 1, 14), (28, 2, 1)),
            ("South Wall", (0, 1, -8), (28, 2, 1)),
            ("East Wall", (14, 1, 3), (1, 2, 22)),
            ("West Wall", (-14, 1, 3), (1, 2, 22)),
        )
    ):
        level.box(10010 + 10 * k, name, at, size, 9050, stone, layer=16, hides=True)
    # The arena's torches are a light group, which stays on while the player's character is near it.
    level.game_object(10080, "Arena Torches", [(4, 10081)])
    level.transform(10081, 10080, (0, 0, 6))
    level.tag(10080, "SceneLightGroup")
    for k, x in enumerate((-6, 6)):
        level.point_light(
            10060 + 10 * k, "Arena Torch %d" % (k + 1), (x, 3, 0), (255, 190, 120), 1.0, 12.0, parent=10081
        )
    stage_settings(
        level,
        (140, 160, 150),
        25.0,
        70.0,
        (105, 110, 105),
        (0, 0, -3),
        stage_lighting((225, 255, 215), 0.3, (180, 215, 195), 0.04, (235, 255, 225), 0.08),
    )
    grid_graph(level, 30)
    stage_root(level, 301, lambda variant: [[spawn_point(level, 9720, "Arena Spawn", (0, 0, 10), variant, GOBLIN, 3)]])
    return level


os.makedirs(out, exist_ok=True)
for k, make in enumerate((story_stage, second_stage, tower_floor, room_stage)):
    level = make()
    level.link_children(9600)
    save("level%d.json" % k, dict(actor_level, objects=level.objs))
save("mainData.json", main)
save("sharedassets0.json", shared)
save("sharedassets1.json", screen_prefabs)
save("residents.json", {"objects": demo_residents, "resources": demo_resources})
