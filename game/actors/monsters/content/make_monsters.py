#!/usr/bin/env python3
"""Writes the monster prefabs' description (monsters.json beside this script).

Monster kinds as figures of boxes, each a root on the hittable layer 13 with a box collider,
an animation, a path requester and the behaviour, hips and an upper body that a skinned body of
boxes follows, and a weapon in the right hand:

    monsters/goblin   race 40   melee: two swings and a staggering slam
    monsters/archer   race 90   ranged: a bolt shot from its bow, and a close kick
    monsters/shaman   race 91   summoner: a staff blow, and a summon whose spawn point sends goblins,
                                 as its death trigger does once more at its fall
    monsters/goblin-brute, -tracker, -charger, -leaper   races 120, 100, 80, 30   the yard's goblins,
                      each with one attack that its effect component knows by the clip's name

Their clips are spawn, idle, run, the attack steps, a light and a heavy hit and a death; the stat
rows of their races come from the built monster tables (their move speed stays 0 until a row is
loaded: a server's spawn loads the row only then). monsters.json is a part of a shared-assets
description: "objects" go into a sharedassets file whose external 1 is the built-in resources,
"resources" into the main data's resource manager (as [name, id] pairs, in lower case as the
manager looks them up), and "races" are the race context entries ({"race", "prefab"}) a level
adds. Ids 20000 to 20999 are the monsters'.

    make_monsters.py
"""
import json
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
DEFAULT = 1  # the built-in resources in a sharedassets file


def q(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return [round(axis[0] * s, 7), round(axis[1] * s, 7), round(axis[2] * s, 7), round(math.cos(h), 7)]


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


objs = []
resources = []
races = []


def add(o):
    objs.append(o)
    return o["id"]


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


MOB, PATHS, BOLT, SPAWNER, RELAY, DEATH = 20000, 20001, 20002, 20003, 20004, 20012
script(MOB, "TolvarMobAIController")
script(PATHS, "PathRequestComponent", "Pathfinding")
script(BOLT, "LinearBolt")
script(SPAWNER, "MonsterSpawnPoint")
script(RELAY, "TriggerRelay")
script(DEATH, "MonsterDeathTrigger")
# A monster's death trigger looks at its fall before the stage asks whether its group is cleared, so
# that what its message sends counts in that group.
next(o for o in objs if o["id"] == DEATH)["fields"]["m_ExecutionOrder"] = -100
# The effect components that give a kind its own look in combat, one a kind.
EFFECTS = {
    cls: 20005 + k
    for k, cls in enumerate(
        (
            "TelegraphGlowEffect",
            "SpecialAttackGlowEffect",
            "ObjectToggleEffect",
            "WindupSpeedEffect",
            "AttackTrackingEffect",
            "WindupParticleEffect",
            "LungeAttackEffect",
        )
    )
}
for cls, id_ in EFFECTS.items():
    script(id_, cls)


# Its texture of one colour is sampled at the nearest texel without mip levels: the same colour for
# far less work per pixel.
def material(id_, name, rgb):
    add(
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
    add(
        {
            "id": id_,
            "class": "Material",
            "fields": {
                "m_Name": name,
                "m_Shader": {"file": DEFAULT, "id": 7},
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


IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def plain_mesh(id_, name, boxes):
    add(
        {
            "id": id_,
            "class": "Mesh",
            "mesh": {
                "name": name,
                "boxes": [{"center": c, "size": s, "bone": 0} for c, s in boxes],
                "bindPoses": [IDENTITY],
            },
        }
    )
    return id_


# ---- clips: the hips (root motion-free) and the upper body of every figure
HIPS = "Hips"
UPPER = "Hips/Upper Body"
HIPS_Y = 0.8


def pos_keys(points):
    keys = []
    for i, (t, p) in enumerate(points):
        keys.append([t, list(p), [0, 0, 0], [0, 0, 0]])
    return keys


def clip(id_, name, length, wrap, hips=None, hips_turn=None, upper_turn=None):
    """hips: [(t, (x, y, z))]; hips_turn, upper_turn: [(t, axis, degrees)]."""
    hips = hips or [(0, (0, HIPS_Y, 0)), (length, (0, HIPS_Y, 0))]
    hips_turn = hips_turn or [(0, (0, 1, 0), 0), (length, (0, 1, 0), 0)]
    upper_turn = upper_turn or [(0, (0, 1, 0), 0), (length, (0, 1, 0), 0)]
    curves = [
        {"path": HIPS, "class": "Transform", "property": "m_LocalPosition", "keys": pos_keys(hips)},
        {
            "path": HIPS,
            "class": "Transform",
            "property": "m_LocalRotation",
            "keys": [[t, q(a, d)] for t, a, d in hips_turn],
        },
        {
            "path": UPPER,
            "class": "Transform",
            "property": "m_LocalRotation",
            "keys": [[t, q(a, d)] for t, a, d in upper_turn],
        },
    ]
    add({"id": id_, "class": "AnimationClip", "clip": {"name": name, "wrapMode": wrap, "curves": curves}})
    return id_


ONCE, LOOP = 1, 2
Y, X, Z = (0, 1, 0), (1, 0, 0), (0, 0, 1)


def common_clips(base, prefix):
    """The clips every kind has: ids base .. base + 6."""
    low = HIPS_Y - 0.9
    return {
        "spawn": clip(base, prefix + " Spawn", 0.6, ONCE, hips=[(0, (0, low, 0)), (0.6, (0, HIPS_Y, 0))]),
        "idle": clip(
            base + 1,
            prefix + " Idle",
            1.2,
            LOOP,
            hips=[(0, (0, HIPS_Y, 0)), (0.6, (0, HIPS_Y - 0.04, 0)), (1.2, (0, HIPS_Y, 0))],
        ),
        "run": clip(
            base + 2,
            prefix + " Run",
            0.5,
            LOOP,
            hips=[(0, (0, HIPS_Y, 0)), (0.25, (0, HIPS_Y + 0.08, 0)), (0.5, (0, HIPS_Y, 0))],
            upper_turn=[(0, X, 12), (0.25, X, 16), (0.5, X, 12)],
        ),
        "light": clip(base + 3, prefix + " Light Hit", 0.4, ONCE, upper_turn=[(0, X, 0), (0.1, X, -25), (0.4, X, 0)]),
        "heavy": clip(
            base + 4,
            prefix + " Heavy Hit",
            0.9,
            ONCE,
            hips=[(0, (0, HIPS_Y, 0)), (0.3, (0, HIPS_Y, -0.4)), (0.9, (0, HIPS_Y, 0))],
            hips_turn=[(0, X, 0), (0.3, X, -35), (0.9, X, 0)],
        ),
        "death": clip(
            base + 5,
            prefix + " Death",
            1.0,
            ONCE,
            hips=[(0, (0, HIPS_Y, 0)), (0.7, (0, 0.25, -0.3)), (1.0, (0, 0.2, -0.3))],
            hips_turn=[(0, X, 0), (0.7, X, -85), (1.0, X, -90)],
        ),
    }


def swing_clip(id_, name, length, degrees, lean=0):
    return clip(
        id_,
        name,
        length,
        ONCE,
        upper_turn=[(0, Y, degrees), (length * 0.45, Y, -degrees), (length, Y, 0)],
        hips_turn=[(0, X, 0), (length * 0.45, X, lean), (length, X, 0)],
    )


# ---- the parts of a hit, an attack and a blow, every field spelt out (array entries get no defaults)
def hit_info(flinch=False, knockback=0.0, knockdown=0.0):
    return {
        "statusParams": {"duration": 0, "interval": 0, "magnitude": 0},
        "effectIndexA": -1,
        "effectIndexB": -1,
        "flinch": flinch,
        "forceFlinch": False,
        "flag3": False,
        "value1": 0,
        "knockback": knockback,
        "knockdown": knockdown,
        "value4": 0,
        "value5": 0,
        "reaction": 0,
        "statusEnabled": True,
        "flashDuration": -1,
        "flashColor": {"r": 1, "g": 1, "b": 1, "a": 1},
    }


def blow(anchor, time, radius, percent=100, hit=None, shake=""):
    return {
        "anchor": anchor,
        "shake": shake,
        "percent": percent,
        "radius": radius,
        "shakeDuration": 0.3 if shake else 0,
        "time": time,
        "turnDuringAttack": False,
        "hit": hit or hit_info(),
    }


def launch(prefab, anchor, time, value):
    return {
        "prefab": prefab,
        "anchor": anchor,
        "hit": hit_info(),
        "shake": "",
        "time": time,
        "atEffect": False,
        "shakeDuration": 0,
        "projectileValue": value,
        "turnDuringAttack": False,
    }


# What the monsters' blows sound like on the player: an edge's clang and a blunt weapon's thud.
CLANG, THUD = 20020, 20021
add(
    {
        "id": CLANG,
        "class": "AudioClip",
        "audio": {"synth": {"seconds": 0.2, "frequency": [1800, 900], "decay": 16, "volume": 0.6, "noise": 0.3}},
        "fields": {"m_Name": "Blade Impact"},
    }
)
add(
    {
        "id": THUD,
        "class": "AudioClip",
        "audio": {"synth": {"seconds": 0.3, "frequency": [220, 90], "decay": 10, "volume": 0.7, "noise": 0.5}},
        "fields": {"m_Name": "Blunt Impact"},
    }
)


def attack(
    clip_id,
    kind=0,
    blows=(),
    launches=(),
    recovery=1.0,
    min_range=0.0,
    max_range=0.0,
    flinch=0,
    knockdown=0,
    selectable=False,
    telegraph=-1,
    impacts=(CLANG,),
):
    return {
        "clip": clip_id,
        "meleeHits": list(blows),
        "hitEvents": list(launches),
        "soundCue": {"time": 0},
        "impactSounds": list(impacts),
        "hitPower": {"flinch": flinch, "knockdown": knockdown},
        "animSpeed": 1,
        "blendOut": 0.2,
        "rootMotion": False,
        "kind": kind,
        "selectable": selectable,
        "recoveryTime": recovery,
        "trackTarget": True,
        "minRange": min_range,
        "maxRange": max_range,
        "ignoreTarget": True,
        "telegraphDelay": telegraph,
    }


# ---- the figure
def figure(
    base,
    name,
    race,
    rgb,
    clips,
    attacks,
    specials,
    weapon_boxes,
    extra_children=(),
    summon=None,
    sight=18.0,
    normal=0.7,
    special=0.2,
    scale=1.0,
    effect=None,
):
    """ids base .. base + 39: the root, its bones, body, weapon and behaviour, and the effect
    component (`effect`: its class and fields) at base + 30."""
    g, t, anim, box, seeker, mob = base, base + 1, base + 2, base + 3, base + 4, base + 5
    smr, mesh = base + 6, base + 7
    hips_go, hips_t, upper_go, upper_t = base + 8, base + 9, base + 10, base + 11
    hand_go, hand_t, weapon_go, weapon_t, weapon_mf, weapon_mr, weapon_mesh = range(base + 12, base + 19)
    body_mat = material(base + 20, name + " Hide", rgb)
    weapon_mat = material(base + 22, name + " Weapon", [90, 80, 70])
    children = [hips_t] + [c for c in extra_children]
    add(
        {
            "id": g,
            "class": "GameObject",
            "fields": {
                "m_Component": [
                    {"first": 4, "second": t},
                    {"first": 65, "second": box},
                    {"first": 111, "second": anim},
                    {"first": 137, "second": smr},
                    {"first": 114, "second": seeker},
                    {"first": 114, "second": mob},
                ]
                + ([{"first": 114, "second": base + 30}] if effect else []),
                "m_Name": name,
                "m_Layer": 13,
                "m_IsActive": 1,
            },
        }
    )
    if effect:
        add(
            {
                "id": base + 30,
                "class": "MonoBehaviour",
                "fields": dict({"m_GameObject": g, "m_Enabled": True, "m_Script": EFFECTS[effect[0]]}, **effect[1]),
            }
        )
    add(
        {
            "id": t,
            "class": "Transform",
            "fields": {"m_GameObject": g, "m_Children": children, "m_LocalScale": vec((scale, scale, scale))},
        }
    )
    add(
        {
            "id": box,
            "class": "BoxCollider",
            "fields": {"m_GameObject": g, "m_Center": vec((0, 0.9, 0)), "m_Size": vec((0.8, 1.8, 0.8))},
        }
    )
    add(
        {
            "id": anim,
            "class": "Animation",
            "fields": {
                "m_GameObject": g,
                "m_Enabled": True,
                "m_Animation": clips["idle"],
                "m_Animations": sorted(set(clips.values())),
                "m_PlayAutomatically": True,
            },
        }
    )
    add({"id": seeker, "class": "MonoBehaviour", "fields": {"m_GameObject": g, "m_Enabled": True, "m_Script": PATHS}})
    add(
        {
            "id": smr,
            "class": "SkinnedMeshRenderer",
            "fields": {
                "m_GameObject": g,
                "m_Enabled": True,
                "m_Materials": [body_mat],
                "m_Mesh": mesh,
                "m_Bones": [hips_t, upper_t],
                "m_RootBone": hips_t,
                "m_UpdateWhenOffscreen": True,
            },
        }
    )
    top = HIPS_Y + 0.25
    add(
        {
            "id": mesh,
            "class": "Mesh",
            "mesh": {
                "name": name + " Body",
                "boxes": [
                    {"center": [0, top + 0.25, 0], "size": [0.5, 0.5, 0.32], "bone": 1},
                    {"center": [0, top + 0.68, 0.02], "size": [0.34, 0.34, 0.34], "bone": 1},
                    {"center": [0.13, HIPS_Y / 2, 0], "size": [0.18, HIPS_Y, 0.2], "bone": 0},
                    {"center": [-0.13, HIPS_Y / 2, 0], "size": [0.18, HIPS_Y, 0.2], "bone": 0},
                ],
                "bindPoses": [
                    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -HIPS_Y, 0, 1],
                    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -top, 0, 1],
                ],
            },
        }
    )
    add(
        {
            "id": hips_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": hips_t}], "m_Name": "Hips", "m_IsActive": 1},
        }
    )
    add(
        {
            "id": hips_t,
            "class": "Transform",
            "fields": {
                "m_GameObject": hips_go,
                "m_Father": t,
                "m_LocalPosition": vec((0, HIPS_Y, 0)),
                "m_Children": [upper_t],
            },
        }
    )
    add(
        {
            "id": upper_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": upper_t}], "m_Name": "Upper Body", "m_IsActive": 1},
        }
    )
    add(
        {
            "id": upper_t,
            "class": "Transform",
            "fields": {
                "m_GameObject": upper_go,
                "m_Father": hips_t,
                "m_LocalPosition": vec((0, 0.25, 0)),
                "m_Children": [hand_t],
            },
        }
    )
    add(
        {
            "id": hand_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": hand_t}], "m_Name": "Hand R", "m_IsActive": 1},
        }
    )
    add(
        {
            "id": hand_t,
            "class": "Transform",
            "fields": {
                "m_GameObject": hand_go,
                "m_Father": upper_t,
                "m_LocalPosition": vec((0.34, 0.2, 0.3)),
                "m_Children": [weapon_t],
            },
        }
    )
    add(
        {
            "id": weapon_go,
            "class": "GameObject",
            "fields": {
                "m_Component": [
                    {"first": 4, "second": weapon_t},
                    {"first": 33, "second": weapon_mf},
                    {"first": 23, "second": weapon_mr},
                ],
                "m_Name": "Weapon",
                "m_IsActive": 1,
            },
        }
    )
    add({"id": weapon_t, "class": "Transform", "fields": {"m_GameObject": weapon_go, "m_Father": hand_t}})
    add(
        {
            "id": weapon_mf,
            "class": "MeshFilter",
            "fields": {"m_GameObject": weapon_go, "m_Mesh": plain_mesh(weapon_mesh, name + " Weapon", weapon_boxes)},
        }
    )
    add({"id": weapon_mr, "class": "MeshRenderer", "fields": {"m_GameObject": weapon_go, "m_Materials": [weapon_mat]}})
    fields = {
        "m_GameObject": g,
        "m_Enabled": True,
        "m_Script": MOB,
        "raceId": race,
        "maxHp": 100,
        "hp": 100,
        "faction": 9,
        "motion": {
            "idleClip": clips["idle"],
            "runClip": clips["run"],
            "spawnClip": clips["spawn"],
            "lightHitClip": clips["light"],
            "heavyFlinchClip": clips["heavy"],
            "heavyHitClip": clips["heavy"],
            "deathClip": clips["death"],
            "upperBody": upper_t,
            "spawnAnimSpeed": 1,
            "runAnimSpeed": 1,
            "deathAnimSpeed": 1,
            "deathFadeDelay": 0.3,
            "lightFlinchSpeed": 1,
            "heavyFlinchSpeed": 1,
            "moveSpeed": 0,
            "turnSpeed": 540,
            "acceleration": 8,
        },
        "settings": {
            "normalAttacks": attacks,
            "specialAttacks": specials,
            "decisionInterval": 1.5,
            "sightRange": sight,
            "normalChance": normal,
            "specialChance": special,
            "evadeChance": 0.05,
            "fadeTime": 1.0,
            "fadeOnDeath": True,
        },
        "spawnParams": {"first": 0.3, "second": 0.7, "third": 5.0},
        "deathShakeDuration": 2.0,
        "chaseShakeDuration": 0.3,
        "evadeWindow": 0.3,
        "repathInterval": 0.2,
        "attackWindup": 0.15,
        "expReward": 50,
        "pathSeeker": seeker,
    }
    if summon:
        fields["summon"] = summon
    else:
        fields["summon"] = {"interval": -1, "maxAlive": -1, "groups": []}
    add({"id": mob, "class": "MonoBehaviour", "fields": fields})
    return {"root": g, "transform": t, "hand": hand_t, "upper": upper_t}


def hand_of(base):
    """The right hand of the figure at base: the anchor of its blows and shots."""
    return base + 13


def prefab(resource, race, made):
    resources.append([resource, made["root"]])
    races.append({"race": race, "prefab": made["transform"]})


BLADE = [([0, 0.3, 0.1], [0.08, 0.7, 0.1])]
BOW = [([0, 0.2, 0], [0.06, 0.9, 0.06]), ([0, 0.2, -0.08], [0.02, 0.86, 0.02])]
STAFF = [([0, 0.1, 0], [0.07, 1.5, 0.07]), ([0, 0.9, 0], [0.2, 0.2, 0.2])]

# The goblin: melee, race 40.
GOBLIN_RACE, ARCHER_RACE, SHAMAN_RACE = 40, 90, 91
clips = common_clips(20100, "Goblin")
clips["swing"] = swing_clip(20110, "Goblin Swing", 0.8, 50)
clips["chop"] = swing_clip(20111, "Goblin Chop", 0.9, 20, lean=25)
clips["slam"] = clip(
    20112, "Goblin Slam", 1.4, ONCE, upper_turn=[(0, X, -40), (0.6, X, -50), (0.8, X, 45), (1.4, X, 0)]
)
hand = hand_of(20200)
goblin = figure(
    20200,
    "Goblin",
    GOBLIN_RACE,
    [210, 130, 40],
    clips,
    [
        attack(clips["swing"], blows=[blow(hand, 0.35, 1.4)], recovery=0.8),
        attack(clips["chop"], blows=[blow(hand, 0.4, 1.4, percent=120)], recovery=1.0),
    ],
    [
        attack(
            clips["slam"],
            blows=[blow(hand, 0.8, 2.0, percent=200, hit=hit_info(flinch=True, knockback=1.5), shake="StrongHit")],
            recovery=1.5,
            flinch=2,
            knockdown=1,
            telegraph=0.6,
            impacts=(THUD,),
        )
    ],
    BLADE,
    effect=("TelegraphGlowEffect", {"glowColor": {"r": 1, "g": 0.5, "b": 0.2, "a": 1}, "glowValue": 0.8}),
)
prefab("monsters/goblin", GOBLIN_RACE, goblin)

# The archer's bolt: a trigger sphere with a small box, flying straight ahead, whose relay tells it
# what it passes.
bolt_go, bolt_t, bolt_col, bolt_fly, bolt_mf, bolt_mr = range(20400, 20406)
bolt_relay = 20409
bolt_mat = material(20406, "Bolt", [230, 220, 120])
add(
    {
        "id": bolt_go,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": bolt_t},
                {"first": 135, "second": bolt_col},
                {"first": 33, "second": bolt_mf},
                {"first": 23, "second": bolt_mr},
                {"first": 114, "second": bolt_relay},
                {"first": 114, "second": bolt_fly},
            ],
            "m_Name": "Bolt",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": bolt_relay,
        "class": "MonoBehaviour",
        "fields": {"m_GameObject": bolt_go, "m_Enabled": True, "m_Script": RELAY},
    }
)
add({"id": bolt_t, "class": "Transform", "fields": {"m_GameObject": bolt_go}})
add(
    {
        "id": bolt_col,
        "class": "SphereCollider",
        "fields": {"m_GameObject": bolt_go, "m_IsTrigger": True, "m_Radius": 0.4},
    }
)
add(
    {
        "id": bolt_mf,
        "class": "MeshFilter",
        "fields": {"m_GameObject": bolt_go, "m_Mesh": plain_mesh(20408, "Bolt", [([0, 0, 0], [0.06, 0.06, 0.6])])},
    }
)
add({"id": bolt_mr, "class": "MeshRenderer", "fields": {"m_GameObject": bolt_go, "m_Materials": [bolt_mat]}})
add(
    {
        "id": bolt_fly,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": bolt_go,
            "m_Enabled": True,
            "m_Script": BOLT,
            "hit": hit_info(),
            "homingConeCos": 0.17,
            "damageValue": 50,
            "lifetime": 1.5,
            "speed": 9,
            "pulseTime": 0.2,
        },
    }
)
resources.append(["monsters/bolt", bolt_go])

# The archer: ranged, race 90; it shoots from 8 m and kicks when pressed close.
clips = common_clips(20120, "Archer")
clips["shoot"] = clip(
    20130, "Archer Shoot", 1.0, ONCE, upper_turn=[(0, Y, 0), (0.3, Y, -70), (0.6, Y, -70), (1.0, Y, 0)]
)
clips["kick"] = swing_clip(20131, "Archer Kick", 0.7, 30, lean=-20)
hand = hand_of(20500)
archer = figure(
    20500,
    "Archer",
    ARCHER_RACE,
    [40, 100, 140],
    clips,
    [
        attack(
            clips["shoot"],
            kind=1,
            launches=[launch(bolt_go, hand, 0.45, 100)],
            recovery=1.2,
            min_range=2.5,
            max_range=8.0,
        ),
        attack(clips["kick"], blows=[blow(hand, 0.3, 1.3)], recovery=0.8, impacts=(THUD,)),
    ],
    [],
    BOW,
    sight=20.0,
    normal=0.8,
    special=0.0,
    effect=("SpecialAttackGlowEffect", {"glowColor": {"r": 0.6, "g": 0.8, "b": 1, "a": 1}}),
)
prefab("monsters/archer", ARCHER_RACE, archer)

# The shaman: a summoner, race 80; its summon group is a spawn point of two goblins it carries.
clips = common_clips(20140, "Shaman")
clips["staff"] = swing_clip(20150, "Shaman Staff Blow", 1.0, 40, lean=15)
clips["summon"] = clip(
    20151,
    "Shaman Summon",
    1.2,
    ONCE,
    upper_turn=[(0, X, 0), (0.4, X, -30), (0.9, X, -30), (1.2, X, 0)],
    hips=[(0, (0, HIPS_Y, 0)), (0.5, (0, HIPS_Y + 0.2, 0)), (1.2, (0, HIPS_Y, 0))],
)
group_go, group_t, point_go, point_t, point = range(20650, 20655)
add(
    {
        "id": group_go,
        "class": "GameObject",
        "fields": {"m_Component": [{"first": 4, "second": group_t}], "m_Name": "Summon Group", "m_IsActive": 1},
    }
)
add(
    {
        "id": group_t,
        "class": "Transform",
        "fields": {"m_GameObject": group_go, "m_Father": 20601, "m_Children": [point_t]},
    }
)
add(
    {
        "id": point_go,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": point_t}, {"first": 114, "second": point}],
            "m_Name": "Goblin Call",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": point_t,
        "class": "Transform",
        "fields": {"m_GameObject": point_go, "m_Father": group_t, "m_LocalPosition": vec((0, 0, 1.5))},
    }
)
add(
    {
        "id": point,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": point_go,
            "m_Enabled": True,
            "m_Script": SPAWNER,
            "settings": {
                "spawnParams": {"first": 0.3, "second": 0.7, "third": 5.0},
                "race": GOBLIN_RACE,
                "count": 2,
                "radius": 1.5,
                "interval": 0.3,
                "level": 1,
                "levelStep": 5,
            },
            "feedback": {"cameraAnimation": -1, "speed": 1.0},
        },
    }
)
# Over the shaman's head floats a charm, which hides while it strikes or steps aside and shows again after.
charm_go, charm_t, charm_mf, charm_mr = range(20660, 20664)
charm_mat = material(20664, "Shaman Charm", [240, 200, 90])
add(
    {
        "id": charm_go,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": charm_t},
                {"first": 33, "second": charm_mf},
                {"first": 23, "second": charm_mr},
            ],
            "m_Name": "Shaman Charm",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": charm_t,
        "class": "Transform",
        "fields": {"m_GameObject": charm_go, "m_Father": 20601, "m_LocalPosition": vec((0, 2.3, 0))},
    }
)
add(
    {
        "id": charm_mf,
        "class": "MeshFilter",
        "fields": {
            "m_GameObject": charm_go,
            "m_Mesh": plain_mesh(20666, "Shaman Charm", [([0, 0, 0], [0.15, 0.15, 0.15])]),
        },
    }
)
add({"id": charm_mr, "class": "MeshRenderer", "fields": {"m_GameObject": charm_go, "m_Materials": [charm_mat]}})
hand = hand_of(20600)
shaman = figure(
    20600,
    "Shaman",
    SHAMAN_RACE,
    [110, 60, 150],
    clips,
    [attack(clips["staff"], blows=[blow(hand, 0.45, 1.6, percent=110)], recovery=1.2, impacts=(THUD,))],
    [],
    STAFF,
    extra_children=[group_t, charm_t],
    effect=("ObjectToggleEffect", {"target": charm_t}),
    summon={
        "clip": clips["summon"],
        "groups": [{"root": group_go, "repeatable": True, "used": False}],
        "keepDistance": False,
        "interval": 5.0,
        "afterDelay": 0.5,
        "maxAlive": 2,
    },
    normal=0.8,
    special=0.0,
)
# Its fall sends its call's goblins one last time: a death trigger on the shaman watches it, and its
# message reaches the spawn point it carries.
death = 20640
next(o for o in objs if o["id"] == shaman["root"])["fields"]["m_Component"].append({"first": 114, "second": death})
add(
    {
        "id": death,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": shaman["root"],
            "m_Enabled": True,
            "m_Script": DEATH,
            "attackerLimits": {"maxPlain": 3, "plainInterval": 1.0, "maxFlagged": 1, "flaggedInterval": 2.0},
        },
    }
)
prefab("monsters/shaman", SHAMAN_RACE, shaman)

# The yard's goblin kinds, each with one telling attack its effect component knows by the clip's
# name: the brute hurries the wind-up of its sweep, the tracker turns after its target through its
# sweep, the charger shows sparks while it winds up its charge, and the leaper glows through its
# lunge, out of reach while it lunges.
clips = common_clips(20160, "Yard Goblin")
clips["sweep"] = swing_clip(20170, "Sweep", 1.0, 70, lean=10)
clips["lead-in"] = clip(20171, "SweepLeadIn", 0.5, ONCE, upper_turn=[(0, Y, 0), (0.5, Y, 70)])
clips["charge"] = clip(20172, "Charge", 1.0, ONCE, upper_turn=[(0, X, -30), (0.6, X, -30), (0.7, X, 40), (1.0, X, 0)])
clips["lunge"] = clip(
    20173,
    "Lunge",
    1.2,
    ONCE,
    hips=[(0, (0, HIPS_Y, 0)), (0.6, (0, HIPS_Y + 0.6, 0)), (1.0, (0, HIPS_Y, 0)), (1.2, (0, HIPS_Y, 0))],
    upper_turn=[(0, X, 0), (0.5, X, -30), (1.0, X, 35), (1.2, X, 0)],
)
BRUTE_RACE, TRACKER_RACE, CHARGER_RACE, LEAPER_RACE = 120, 100, 80, 30


def yard_goblin(base, name, race, rgb, clip_name, time, effect, extra_clips=(), extra_children=()):
    hand = hand_of(base)
    kind_clips = {
        k: v
        for k, v in clips.items()
        if k in ("spawn", "idle", "run", "light", "heavy", "death", clip_name) + extra_clips
    }
    made = figure(
        base,
        name,
        race,
        rgb,
        kind_clips,
        [attack(clips[clip_name], blows=[blow(hand, time, 1.5, percent=110)], recovery=1.0, telegraph=0.4)],
        [],
        BLADE,
        extra_children=extra_children,
        effect=effect,
    )
    prefab("monsters/" + name.lower().replace(" ", "-"), race, made)


yard_goblin(
    20700, "Goblin Brute", BRUTE_RACE, [150, 90, 40], "sweep", 0.45, ("WindupSpeedEffect", {}), extra_clips=("lead-in",)
)
yard_goblin(
    20750, "Goblin Tracker", TRACKER_RACE, [120, 150, 40], "sweep", 0.45, ("AttackTrackingEffect", {"turnSpeed": 240})
)
# The charger's sparks: an emitter the effect keeps out of sight until a wind-up.
sparks_go, sparks_t, sparks_emitter, sparks_renderer = range(20831, 20835)
sparks_mat = material(20835, "Charger Sparks", [255, 230, 120])
add(
    {
        "id": sparks_go,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": sparks_t},
                {"first": 15, "second": sparks_emitter},
                {"first": 26, "second": sparks_renderer},
            ],
            "m_Name": "Charger Sparks",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": sparks_t,
        "class": "Transform",
        "fields": {"m_GameObject": sparks_go, "m_Father": 20801, "m_LocalPosition": vec((0, 1.2, 0))},
    }
)
add(
    {
        "id": sparks_emitter,
        "class": "EllipsoidParticleEmitter",
        "fields": {
            "m_GameObject": sparks_go,
            "m_Enabled": True,
            "m_Emit": True,
            "minSize": 0.1,
            "maxSize": 0.2,
            "minEnergy": 0.3,
            "maxEnergy": 0.6,
            "minEmission": 20,
            "maxEmission": 30,
            "m_Ellipsoid": vec((0.6, 0.6, 0.6)),
        },
    }
)
add(
    {
        "id": sparks_renderer,
        "class": "ParticleRenderer",
        "fields": {"m_GameObject": sparks_go, "m_Enabled": True, "m_Materials": [sparks_mat]},
    }
)
yard_goblin(
    20800,
    "Goblin Charger",
    CHARGER_RACE,
    [200, 60, 40],
    "charge",
    0.7,
    ("WindupParticleEffect", {"particleHolder": sparks_t}),
    extra_children=(sparks_t,),
)
yard_goblin(
    20850,
    "Goblin Leaper",
    LEAPER_RACE,
    [60, 160, 120],
    "lunge",
    1.0,
    (
        "LungeAttackEffect",
        {"lungeStart": 0.4, "lungeEnd": 0.9, "glowColor": {"r": 1, "g": 1, "b": 0.6, "a": 1}, "hitMixBones": [20861]},
    ),
)

with open(os.path.join(here, "monsters.json"), "w") as f:
    json.dump({"objects": objs, "resources": resources, "races": races}, f, indent=None, separators=(", ", ": "))
    f.write("\n")
