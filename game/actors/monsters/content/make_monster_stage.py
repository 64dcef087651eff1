#!/usr/bin/env python3
"""Writes the monsters' test stage (stage/ beside this script) on the actors' test stage.

The stage keeps the actors' ground, wall, pillar, sun, battle camera, warrior figures and resident
managers (their generated descriptions are read, not copied by hand) and leaves out their dummies.
It adds the monster prefabs of monsters.json (make_monsters.py) with their races, the monster
statistics, the gold drop of the game's prefabs, and:

- a long wall across the way between the warrior's spawn and the monsters' spawn points, and the
  stage's grid graph scanned round it;
- the stage root with variant 101, whose one wave waits for the warrior to enter the trigger zone
  in front of its spawn; the zone's message starts three spawn points behind the wall, a goblin,
  an archer and a shaman, and the wave's clearing ends the stage;
- the battle drops with the stage's common drop of gold;
- the named path "Patrol", a second trigger zone that shows a hidden banner, a breakable crate, a
  restoring shrine, a gate with its open and close clip, a spike trap, a target marker and a
  billboard.

    make_monster_stage.py
"""
import json
import os

here = os.path.dirname(os.path.abspath(__file__))
actors = os.path.join(here, "..", "..", "tests", "stage")
screens = os.path.join(here, "..", "..", "..", "screens", "content")
out = os.path.join(here, "stage")


def load(folder, name):
    with open(os.path.join(folder, name)) as f:
        return json.load(f)


def save(name, description):
    with open(os.path.join(out, name), "w") as f:
        json.dump(description, f, indent=None, separators=(", ", ": "))
        f.write("\n")


shared = load(actors, "sharedassets0.json")
main = load(actors, "mainData.json")
level = load(actors, "level0.json")
monsters = load(here, "monsters.json")
for o in main["objects"]:
    if o["class"] == "BuildSettings":
        o["fields"]["levels"] = ["Assets/Scenes/Empty.ziruz", "Assets/Scenes/MonsterStage.ziruz"]

# Files the actors' descriptions name are found from this stage's folder instead.
for description in (shared, level):
    for o in description["objects"]:
        if isinstance(o.get("text"), str) and o["text"].startswith(".."):
            o["text"] = os.path.relpath(os.path.join(actors, o["text"]), out)

# ---- shared assets: the monsters, the game's gold drop, the stage's clips and materials
shared["objects"] += monsters["objects"]
GOLD = "Gold/Item900003_Drop"
gold_root = load(screens, "resources.json")[GOLD]
prefabs = load(screens, "prefabs.json")["objects"]
by_id = {o["id"]: o for o in prefabs}


def closure(start):
    """The object and everything it refers to inside the same file."""
    seen, todo = set(), [start]
    while todo:
        i = todo.pop()
        if i in seen or i not in by_id:
            continue
        seen.add(i)

        def walk(v):
            if isinstance(v, dict):
                if set(v.keys()) <= {"file", "id"} and v.get("file", 0) == 0 and "id" in v:
                    todo.append(v["id"])
                for w in v.values():
                    walk(w)
            elif isinstance(v, list):
                for w in v:
                    walk(w)
            elif isinstance(v, int) and v in by_id and v != i:
                todo.append(v)

        walk(by_id[i].get("fields", {}))
    return [by_id[i] for i in sorted(seen)]


gold = closure(gold_root)
shared["objects"] += gold
resources = [[GOLD, gold_root]] + monsters["resources"]
for o in main["objects"]:
    if o["class"] == "ResourceManager":
        # The manager looks its names up in lower case.
        o["fields"]["m_Container"] += [{"first": name.lower(), "second": {"file": 1, "id": i}} for name, i in resources]

sobjs = shared["objects"]


def sadd(o):
    sobjs.append(o)
    return o["id"]


def q_x(deg):
    import math

    h = math.radians(deg) / 2
    return [round(math.sin(h), 7), 0, 0, round(math.cos(h), 7)]


def slide_clip(id_, name, path, start, end, length=0.8):
    sadd(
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
                        "property": "m_LocalPosition",
                        "keys": [[0, list(start), [0, 0, 0], [0, 0, 0]], [length, list(end), [0, 0, 0], [0, 0, 0]]],
                    }
                ],
            },
        }
    )
    return id_


# Its texture of one colour is sampled at the nearest texel without mip levels: the same colour for
# far less work per pixel.
def colour_material(id_, name, rgb):
    sadd(
        {
            "id": id_ + 1,
            "class": "Texture2D",
            "texture": {
                "generate": "checker",
                "width": 8,
                "height": 8,
                "cells": 1,
                "colors": [rgb + [255], rgb + [255]],
                "format": "RGB24",
                "mipmaps": False,
            },
            "fields": {"m_Name": name, "m_TextureSettings": {"m_FilterMode": 0}},
        }
    )
    sadd(
        {
            "id": id_,
            "class": "Material",
            "fields": {
                "m_Name": name,
                "m_Shader": {"file": 1, "id": 7},
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {"m_Texture": id_ + 1, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}],
                },
            },
        }
    )
    return id_


GATE_OPEN = slide_clip(21000, "Gate Open", "Door", (0, 1, 0), (0, -1.1, 0))
GATE_CLOSE = slide_clip(21001, "Gate Close", "Door", (0, -1.1, 0), (0, 1, 0))
TRAP_FIRE = slide_clip(21002, "Spikes Fire", "Spikes", (0, -0.4, 0), (0, 0.3, 0), 0.3)
STONE = colour_material(21010, "Stone", [120, 120, 130])
WOOD = colour_material(21012, "Crate Wood", [150, 110, 60])
SHRINE = colour_material(21014, "Shrine", [90, 170, 220])
SPIKE = colour_material(21016, "Spikes", [200, 200, 210])
BANNER = colour_material(21018, "Banner", [220, 180, 40])

# ---- the level
DUMMIES = range(9200, 9230)
objs = [o for o in level["objects"] if o["id"] not in DUMMIES]


def add(o):
    objs.append(o)
    return o["id"]


def shared_ref(i):
    return {"file": 1, "id": i}


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


def colour(r, g, b, a=255):
    return {"r": r / 255.0, "g": g / 255.0, "b": b / 255.0, "a": a / 255.0}


def script(id_, cls, namespace=""):
    add(
        {
            "id": id_,
            "class": "MonoScript",
            "fields": {
                "m_Name": cls,
                "m_ClassName": cls,
                "m_Namespace": namespace,
                "m_AssemblyName": "Assembly-CSharp.dll",
            },
        }
    )
    return id_


def game_object(id_, name, components, active=1, layer=0):
    add(
        {
            "id": id_,
            "class": "GameObject",
            "fields": {"m_Component": components, "m_Name": name, "m_Layer": layer, "m_IsActive": active},
        }
    )


def transform(id_, owner, at=(0, 0, 0), parent=None, scale=(1, 1, 1)):
    fields = {"m_GameObject": owner, "m_LocalPosition": vec(at), "m_LocalScale": vec(scale)}
    if parent:
        fields["m_Father"] = parent
    add({"id": id_, "class": "Transform", "fields": fields})


def behaviour(id_, owner, script_id, **fields):
    fields.update({"m_GameObject": owner, "m_Enabled": True, "m_Script": script_id})
    add({"id": id_, "class": "MonoBehaviour", "fields": fields})


CUBE = 9050  # the level's cube mesh, which the actors' ground and walls use


def block(id_, name, at, size, material, layer=0, parent=None, collider=True, trigger=False, active=1):
    """A box of the cube mesh: ids id_ .. id_ + 4; returns the transform's id."""
    comps = [{"first": 4, "second": id_ + 1}, {"first": 33, "second": id_ + 2}, {"first": 23, "second": id_ + 3}]
    if collider:
        comps.append({"first": 65, "second": id_ + 4})
    game_object(id_, name, comps, active=active, layer=layer)
    transform(id_ + 1, id_, at, parent, size)
    add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": CUBE}})
    add(
        {"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [shared_ref(material)]}}
    )
    if collider:
        add(
            {
                "id": id_ + 4,
                "class": "BoxCollider",
                "fields": {
                    "m_GameObject": id_,
                    "m_IsTrigger": trigger,
                    "m_Center": vec((0, 0, 0)),
                    "m_Size": vec((1, 1, 1)),
                },
            }
        )
    return id_ + 1


def hit_info():
    return {
        "statusParams": {"duration": 0, "interval": 0, "magnitude": 0},
        "effectIndexA": -1,
        "effectIndexB": -1,
        "reaction": 0,
        "statusEnabled": True,
        "flashDuration": -1,
        "flashColor": {"r": 1, "g": 1, "b": 1, "a": 1},
    }


S = {
    name: script(9600 + i, name, ns)
    for i, (name, ns) in enumerate(
        [
            ("MonsterStatTable", ""),
            ("StageWaveController", ""),
            ("TriggerZone", ""),
            ("MonsterSpawnPoint", ""),
            ("StageEndHandler", ""),
            ("BattleSceneSetup", ""),
            ("StageRenderSettings", ""),
            ("BattleDrops", ""),
            ("StageGridGraph", ""),
            ("BreakableObject", ""),
            ("RestoreShrine", ""),
            ("Gate", ""),
            ("HazardTrap", ""),
            ("TargetMarker", ""),
            ("TimedBillboard", ""),
            ("MobAIManager", ""),
        ]
    )
}
NAMED_PATH = 9001  # the actors' level's script of the named path

# The race context learns the monsters; the monster statistics are the built table's.
for o in objs:
    if o["id"] == 9303:
        o["fields"]["races"] += [
            {"race": r["race"], "showcasePrefab": shared_ref(r["prefab"]), "basePrefab": shared_ref(r["prefab"])}
            for r in monsters["races"]
        ]
game_object(
    9640,
    "Monster Stats",
    [{"first": 4, "second": 9641}, {"first": 114, "second": 9642}, {"first": 114, "second": 9643}],
)
transform(9641, 9640)
behaviour(9642, 9640, S["MonsterStatTable"])
# The mob manager wakes with the stage, so the warrior finds it when it registers as a target.
behaviour(9643, 9640, S["MobAIManager"], reservedCount=3, assignInterval=0.1, pathInterval=0.3)

# The stage's fog and light, its set-up, its drops and where the warrior starts.
game_object(
    9650,
    "Stage Settings",
    [
        {"first": 4, "second": 9651},
        {"first": 114, "second": 9652},
        {"first": 114, "second": 9653},
        {"first": 114, "second": 9654},
    ],
)
transform(9651, 9650)
behaviour(
    9652,
    9650,
    S["StageRenderSettings"],
    fogColor=colour(150, 170, 190),
    fogStart=25.0,
    fogEnd=70.0,
    ambientLight=colour(110, 110, 120),
)
behaviour(9653, 9650, S["BattleSceneSetup"])
GOLD_GROUP = {
    "Entries": [{"DropType": 900003, "Weight": 1.0, "Disabled": False, "MaxPlayerLevel": 0}],
    "GroupCount": 1,
    "GroupWeight": 1,
}
behaviour(9654, 9650, S["BattleDrops"], commonDrops=[GOLD_GROUP], goldFactor=1.0)
game_object(9660, "PlayerSpawn", [{"first": 4, "second": 9661}])
transform(9661, 9660, (0, 0, -6))

# The wall the monsters find their way round, and the graph scanned over the ground round it.
block(9670, "Long Wall", (0, 1, 3), (8, 2, 0.6), STONE, layer=16)
game_object(9680, "Grid Graph", [{"first": 4, "second": 9681}, {"first": 114, "second": 9682}])
transform(9681, 9680)
behaviour(
    9682,
    9680,
    S["StageGridGraph"],
    size={"x": 30, "y": 30},
    cellSize=0.5,
    probeDiameter=1.2,
    obstacleLayers=(1 << 16) | (1 << 17) | (1 << 22) | (1 << 24),
    groundLayers=1 << 10,
)

# The stage root, variant 101: its wave's one group is the entry zone in front of the warrior,
# whose message starts the three spawn points behind the wall.
game_object(9700, "StageRoot", [{"first": 4, "second": 9701}])
transform(9701, 9700)
game_object(9710, "101", [{"first": 4, "second": 9711}, {"first": 114, "second": 9712}, {"first": 114, "second": 9713}])
transform(9711, 9710, parent=9701)
ATTACKER_LIMITS = {"maxPlain": 3, "plainInterval": 1.0, "maxFlagged": 1, "flaggedInterval": 2.0}
game_object(
    9720, "Entry Zone", [{"first": 4, "second": 9721}, {"first": 65, "second": 9722}, {"first": 114, "second": 9723}]
)
transform(9721, 9720, (0, 1, -3.5), 9711)
add(
    {
        "id": 9722,
        "class": "BoxCollider",
        "fields": {"m_GameObject": 9720, "m_IsTrigger": True, "m_Center": vec((0, 0, 0)), "m_Size": vec((10, 2, 1.5))},
    }
)
behaviour(9723, 9720, S["TriggerZone"], attackerLimits=ATTACKER_LIMITS, action=0, remaining=1)
SPAWNS = [("Goblin Spawn", (-2, 0, 9), 40), ("Archer Spawn", (2, 0, 10), 90), ("Shaman Spawn", (0, 0, 11), 91)]
for i, (name, at, race) in enumerate(SPAWNS):
    gid = 9730 + 5 * i
    game_object(gid, name, [{"first": 4, "second": gid + 1}, {"first": 114, "second": gid + 2}])
    # The zone stands at (0, 1, -3.5): the points are placed relative to it.
    transform(gid + 1, gid, (at[0], at[1] - 1, at[2] + 3.5), 9721)
    behaviour(
        gid + 2,
        gid,
        S["MonsterSpawnPoint"],
        settings={
            "spawnParams": {"first": 0.3, "second": 0.7, "third": 5.0},
            "race": race,
            "count": 1,
            "radius": 1.0,
            "interval": 0.2,
            "level": 1,
            "levelStep": 5,
        },
        feedback={"cameraAnimation": -1, "speed": 1.0},
    )
behaviour(
    9712,
    9710,
    S["StageWaveController"],
    itemDropLists=[{"itemTypes": [900003]}],
    cameraAngle1=45.0,
    cameraAngle2=45.0,
    goldFactor=1.0,
    timeLimit=600.0,
    timeWarning=120.0,
    maxKey=-1,
    waves=[{"groups": [{"spawnPoints": [9723], "mode": 0}], "endHandler": 9713, "key": -1}],
)
behaviour(9713, 9710, S["StageEndHandler"], success=True)

# The scenery: a named path, a banner a zone shows, a crate, a shrine, a gate, a trap, a marker and
# a billboard.
game_object(9800, "Patrol", [{"first": 4, "second": 9801}, {"first": 114, "second": 9802}])
transform(9801, 9800)
behaviour(
    9802,
    9800,
    NAMED_PATH,
    pathName="Patrol",
    nodes=[vec((-8, 0, 8)), vec((-8, 0, -8)), vec((8, 0, -8)), vec((8, 0, 8))],
    pathColor={"r": 0, "g": 1, "b": 1, "a": 1},
    drawPath=True,
)
banner = block(9810, "Banner", (-9, 2, -6), (0.2, 1.4, 1.0), BANNER, collider=False, active=0)
game_object(
    9820, "Banner Zone", [{"first": 4, "second": 9821}, {"first": 65, "second": 9822}, {"first": 114, "second": 9823}]
)
transform(9821, 9820, (-9, 1, -8))
add(
    {
        "id": 9822,
        "class": "BoxCollider",
        "fields": {"m_GameObject": 9820, "m_IsTrigger": True, "m_Center": vec((0, 0, 0)), "m_Size": vec((3, 2, 3))},
    }
)
behaviour(9823, 9820, S["TriggerZone"], attackerLimits=ATTACKER_LIMITS, target=9810, action=2, remaining=1)

# The crate: a breakable actor of faction 10 on the hittable layer 20 that drops the common drops.
game_object(
    9830,
    "Crate",
    [{"first": 4, "second": 9831}, {"first": 65, "second": 9832}, {"first": 114, "second": 9833}],
    layer=20,
)
transform(9831, 9830, (6, 0, -4))
add(
    {
        "id": 9832,
        "class": "BoxCollider",
        "fields": {"m_GameObject": 9830, "m_Center": vec((0, 0.5, 0)), "m_Size": vec((1, 1, 1))},
    }
)
crate_model = block(9835, "Crate Model", (0, 0.5, 0), (1, 1, 1), WOOD, parent=9831, collider=False, layer=20)
behaviour(
    9833,
    9830,
    S["BreakableObject"],
    faction=10,
    maxHp=30,
    hp=30,
    intactModel=crate_model,
    explosionHit=hit_info(),
    explosionRadius=-1.0,
    explosionDamage=200,
)

# The shrine restores the warrior's hit points when it comes near.
game_object(9840, "Shrine", [{"first": 4, "second": 9841}, {"first": 114, "second": 9842}])
transform(9841, 9840, (-7, 0, -2))
shrine_body = block(9845, "Shrine Stone", (0, 0.75, 0), (0.8, 1.5, 0.8), SHRINE, parent=9841, layer=17)
behaviour(9842, 9840, S["RestoreShrine"], activationRadius=2.0, bodyRenderer=9848, restoreKind=0)

# The gate: a door that slides into the ground with its open clip and rises with its close clip.
game_object(
    9850, "Gate", [{"first": 4, "second": 9851}, {"first": 111, "second": 9852}, {"first": 114, "second": 9853}]
)
transform(9851, 9850, (9, 0, 2))
add(
    {
        "id": 9852,
        "class": "Animation",
        "fields": {
            "m_GameObject": 9850,
            "m_Enabled": True,
            "m_Animations": [shared_ref(GATE_OPEN), shared_ref(GATE_CLOSE)],
            "m_PlayAutomatically": False,
        },
    }
)
block(9855, "Door", (0, 1, 0), (0.4, 2, 3), STONE, layer=16, parent=9851)
behaviour(
    9853, 9850, S["Gate"], openClip=shared_ref(GATE_OPEN), closeClip=shared_ref(GATE_CLOSE), isOpen=False, soundIndex=-1
)

# The spike trap fires every 3 s at players within a metre.
game_object(
    9860, "Spike Trap", [{"first": 4, "second": 9861}, {"first": 111, "second": 9862}, {"first": 114, "second": 9863}]
)
transform(9861, 9860, (-5, 0, -9))
add(
    {
        "id": 9862,
        "class": "Animation",
        "fields": {
            "m_GameObject": 9860,
            "m_Enabled": True,
            "m_Animations": [shared_ref(TRAP_FIRE)],
            "m_PlayAutomatically": False,
        },
    }
)
block(9865, "Spikes", (0, -0.4, 0), (1.6, 0.6, 1.6), SPIKE, parent=9861, collider=False)
behaviour(
    9863,
    9860,
    S["HazardTrap"],
    fireClip=shared_ref(TRAP_FIRE),
    hitInfo=hit_info(),
    playersOnly=True,
    startDelay=1.0,
    interval=3.0,
    baseDamage=60,
    radius=1.0,
    depthLimit=-1.0,
    activeTime=1.0,
)

# A marker over the shrine and a billboard over the spawn.
block(9870, "Target Marker", (-7, 2.2, -2), (0.3, 0.3, 0.3), BANNER, collider=False)
add(
    {
        "id": 9875,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9870,
            "m_Enabled": True,
            "m_Script": S["TargetMarker"],
            "target": 9841,
            "duration": 0.6,
            "colorFrom": colour(255, 255, 255),
            "colorTo": colour(255, 200, 60),
            "scaleFrom": vec((1, 1, 1)),
            "scaleTo": vec((1.5, 1.5, 1.5)),
            "aimDirection": vec((0, 0, 0)),
        },
    }
)
block(9880, "Billboard", (0, 2.5, -6), (1.2, 0.4, 0.05), BANNER, collider=False)
add(
    {
        "id": 9885,
        "class": "MonoBehaviour",
        "fields": {"m_GameObject": 9880, "m_Enabled": True, "m_Script": S["TimedBillboard"], "lifetime": -1.0},
    }
)
for gid, comp in ((9870, 9875), (9880, 9885)):
    for o in objs:
        if o["id"] == gid:
            o["fields"]["m_Component"].append({"first": 114, "second": comp})

# Every parent lists its children.
by_level = {o["id"]: o for o in objs}
for o in objs:
    father = o["class"] == "Transform" and o["fields"].get("m_Father")
    if father and father in by_level and o["id"] >= 9600:
        by_level[father]["fields"].setdefault("m_Children", []).append(o["id"])

level["objects"] = objs
os.makedirs(out, exist_ok=True)
save("mainData.json", main)
save("sharedassets0.json", shared)
save("level0.json", level)
