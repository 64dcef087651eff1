#!/usr/bin/env python3
"""Writes the test stage's descriptions (sharedassets0.json and level0.json beside this script).

The two races' characters are figures of boxes as the harbour's deckhand: a root, hips, an upper
body, a fall bone and two weapon bones, a skinned body and two weapon renderers, a weapon trail, the
clips of idle, run, stop, spawn, three combo steps, a light and a heavy hit and a death (the combo
steps and the knock-down move the hips, which is their root motion), and the local and the other
players' controllers, the footstep and swing sounds the build makes (sounds.txt). The local
characters have a light of their own and three after-images under a ghost root, one a combo step,
and their motion record pins the root bone, which Ground Smash's clip lurches. The stage holds the ground on layer 10, a wall and a pillar on the obstacle
layers, three dummies on layer 13, the battle camera with its shake paths, a sun, and the resident
managers: the races' actions, the race context, the character registry, the combat-effect
resources and the game's data and network managers; and the skill buttons, drawn from a UI atlas
by a camera of their own.

    make_stage.py
"""
import json
import math
import os

out = os.path.dirname(os.path.abspath(__file__)) + os.sep


def q(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return [round(axis[0] * s, 7), round(axis[1] * s, 7), round(axis[2] * s, 7), round(math.cos(h), 7)]


DEFAULT = 1  # the built-in resources' file index in the shared assets; 2 in the level
with open(out + "mainData.json") as f:
    TAGS = next(o["fields"]["tags"] for o in json.load(f)["objects"] if o["class"] == "TagManager")


# A user tag's number: the tag manager's list in order, from 20000.
def tag_number(name):
    return 20000 + TAGS.index(name)


def diffuse():
    return {"file": DEFAULT, "id": 7}


# ---- sharedassets0: the two races' characters (local and other), clips, materials
objs = []


def add(o):
    objs.append(o)
    return o["id"]


# A shader the packer reads from its text, a path from this folder.
def shader(id_, text, name):
    add({"id": id_, "class": "Shader", "text": text, "fields": {"m_Name": name}})


# A texture of one colour reads the same at any filtering: sampled at its nearest texel without mip
# levels, it costs a software rasteriser far less per pixel.
def tex(id_, name, rgb):
    add(
        {
            "id": id_,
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


def mat(id_, name, texid):
    add(
        {
            "id": id_,
            "class": "Material",
            "fields": {
                "m_Name": name,
                "m_Shader": diffuse(),
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {"m_Texture": texid, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}],
                },
            },
        }
    )


def pos_curve(path, keys):
    return {"path": path, "class": "Transform", "property": "m_LocalPosition", "keys": keys}


def rot_curve(path, keys):
    return {"path": path, "class": "Transform", "property": "m_LocalRotation", "keys": keys}


HIPS = "Root/Hips"
UPPER = "Root/Hips/Upper Body"


def clip(id_, name, length, forward, swing, wrap):
    # The hips walk `forward` units over the clip (root motion); the upper body swings `swing` degrees.
    slope = forward / length
    curves = [
        pos_curve(
            HIPS,
            [[0, [0, 0.9, 0], [0, 0, slope], [0, 0, slope]], [length, [0, 0.9, forward], [0, 0, slope], [0, 0, slope]]],
        )
    ]
    if swing:
        curves.append(
            rot_curve(UPPER, [[0, q((0, 1, 0), swing)], [length / 2, q((0, 1, 0), -swing)], [length, q((0, 1, 0), 0)]])
        )
    else:
        curves.append(rot_curve(UPPER, [[0, q((0, 1, 0), 0)], [length, q((0, 1, 0), 0)]]))
    add({"id": id_, "class": "AnimationClip", "clip": {"name": name, "wrapMode": wrap, "curves": curves}})


def script(id_, cls):
    add(
        {
            "id": id_,
            "class": "MonoScript",
            "fields": {"m_Name": cls, "m_ClassName": cls, "m_Namespace": "", "m_AssemblyName": "Assembly-CSharp.dll"},
        }
    )


# The short sounds the build makes with sox (sounds.txt) in the data folder's Sounds folder: the
# characters' footsteps and the blade's swing, a cue of every combo step.
FOOTSTEP, SLASH = 60, 61
add({"id": FOOTSTEP, "class": "AudioClip", "audio": {"file": "Sounds/Footstep.wav"}, "fields": {"m_Name": "Footstep"}})
add({"id": SLASH, "class": "AudioClip", "audio": {"file": "Sounds/Slash.wav"}, "fields": {"m_Name": "Slash"}})

script(90, "PlayerCharacterController")
script(91, "RemoteCharacterController")
script(92, "RootMotionExtractor")
script(93, "WeaponTrail")
script(94, "EquipmentView")
script(95, "SceneLightController")
script(96, "GhostRoot")
# The after-images: the figure's body drawn added over the scene in a pale blue, by the fade the
# character's after-image windows give it.
shader(83, "../../player/shaders/Afterimage.shader", "Morvask/Afterimage")
tex(84, "Afterimage", [80, 120, 210])
mat(85, "Afterimage", 84)
objs[-1]["fields"]["m_Shader"] = 83
objs[-1]["fields"]["m_SavedProperties"]["m_Floats"] = [{"first": {"name": "_Alpha"}, "second": 0}]
GHOSTS = 3


def ghosts(base, t, mesh):
    # A root under the character holding one model a combo step: the body's mesh on bones of its
    # own, of the character's bones' names, all tagged to go at the lowest quality. Returns the
    # root's transform, its script and the models.
    root_go, root_t, root_script = base, base + 1, base + 2
    models, transforms = [], []
    for k in range(GHOSTS):
        go, tr, smr, hips_go, hips_t, upper_go, upper_t = (base + 10 + 10 * k + n for n in range(7))
        add(
            {
                "id": go,
                "class": "GameObject",
                "fields": {
                    "m_Component": [{"first": 4, "second": tr}, {"first": 137, "second": smr}],
                    "m_Name": "Ghost %d" % (k + 1),
                    "m_Tag": tag_number("Ghost"),
                    "m_IsActive": 0,
                },
            }
        )
        add(
            {"id": tr, "class": "Transform", "fields": {"m_GameObject": go, "m_Father": root_t, "m_Children": [hips_t]}}
        )
        add(
            {
                "id": smr,
                "class": "SkinnedMeshRenderer",
                "fields": {
                    "m_GameObject": go,
                    "m_Enabled": True,
                    "m_Materials": [85],
                    "m_Mesh": mesh,
                    "m_Bones": [hips_t, upper_t],
                    "m_RootBone": hips_t,
                    "m_UpdateWhenOffscreen": True,
                },
            }
        )
        add(
            {
                "id": hips_go,
                "class": "GameObject",
                "fields": {"m_Component": [{"first": 4, "second": hips_t}], "m_Name": "Hips", "m_IsActive": 0},
            }
        )
        add(
            {
                "id": hips_t,
                "class": "Transform",
                "fields": {
                    "m_GameObject": hips_go,
                    "m_Father": tr,
                    "m_LocalPosition": {"x": 0, "y": 0.9, "z": 0},
                    "m_Children": [upper_t],
                },
            }
        )
        add(
            {
                "id": upper_go,
                "class": "GameObject",
                "fields": {"m_Component": [{"first": 4, "second": upper_t}], "m_Name": "Upper Body", "m_IsActive": 0},
            }
        )
        add(
            {
                "id": upper_t,
                "class": "Transform",
                "fields": {"m_GameObject": upper_go, "m_Father": hips_t, "m_LocalPosition": {"x": 0, "y": 0.3, "z": 0}},
            }
        )
        models.append(go)
        transforms.append(tr)
    add(
        {
            "id": root_go,
            "class": "GameObject",
            "fields": {
                "m_Component": [{"first": 4, "second": root_t}, {"first": 114, "second": root_script}],
                "m_Name": "Ghosts",
                "m_Tag": tag_number("Ghost"),
                "m_IsActive": 0,
            },
        }
    )
    add(
        {
            "id": root_t,
            "class": "Transform",
            "fields": {"m_GameObject": root_go, "m_Father": t, "m_Children": transforms},
        }
    )
    add(
        {
            "id": root_script,
            "class": "MonoBehaviour",
            "fields": {"m_GameObject": root_go, "m_Enabled": True, "m_Script": 96},
        }
    )
    return root_t, root_script, models


def character(base, name, controller_script, body_rgb, clips, trail_material):
    # ids: base+0.. objects; a figure of boxes as the harbour's deckhand: hips, upper body, root,
    # fall and two weapon bones, a skinned body and two weapon renderers.
    g, t = base, base + 1
    anim, cc, smr, ctl, rm = base + 2, base + 3, base + 4, base + 5, base + 6
    mesh, material, texture = base + 7, base + 8, base + 9
    root_go, root_t = base + 10, base + 11
    hips_go, hips_t = base + 12, base + 13
    upper_go, upper_t = base + 14, base + 15
    fall_go, fall_t = base + 16, base + 17
    wr_go, wr_t, wr_mf, wr_mr = base + 18, base + 19, base + 20, base + 21
    wl_go, wl_t, wl_mf, wl_mr = base + 22, base + 23, base + 24, base + 25
    wmesh, wmat, wtex = base + 26, base + 27, base + 28
    tr_base_go, tr_base_t, tr_tip_go, tr_tip_t, trail = base + 29, base + 30, base + 31, base + 32, base + 33
    hr_go, hr_t, hl_go, hl_t, view, lights = base + 34, base + 35, base + 36, base + 37, base + 38, base + 39
    components = [
        {"first": 4, "second": t},
        {"first": 111, "second": anim},
        {"first": 143, "second": cc},
        {"first": 137, "second": smr},
        {"first": 114, "second": rm},
        {"first": 114, "second": ctl},
        {"first": 114, "second": view},
    ]
    children = [root_t]
    local = controller_script == 90
    # The player's own character keeps the scene's lights few, as its start-up applies the quality,
    # and has a light of its own, which the stage's lighting sets; and its after-images.
    if local:
        components.append({"first": 114, "second": lights})
        add({"id": lights, "class": "MonoBehaviour", "fields": {"m_GameObject": g, "m_Enabled": True, "m_Script": 95}})
        own_go, own_t, own_light = base + 40, base + 41, base + 42
        add(
            {
                "id": own_go,
                "class": "GameObject",
                "fields": {
                    "m_Component": [{"first": 4, "second": own_t}, {"first": 108, "second": own_light}],
                    "m_Name": "Character Light",
                    "m_Layer": 8,
                    "m_IsActive": 1,
                },
            }
        )
        # It falls on the character's front from above and lights the character's layer alone, once
        # the start-up in a stage switches it on: the same figure on the home screen stays unlit.
        add(
            {
                "id": own_t,
                "class": "Transform",
                "fields": {
                    "m_GameObject": own_go,
                    "m_Father": t,
                    "m_LocalPosition": {"x": 0, "y": 3, "z": 1},
                    "m_LocalRotation": {"x": 0, "y": 0.9396926, "z": -0.3420201, "w": 0},
                },
            }
        )
        add(
            {
                "id": own_light,
                "class": "Light",
                "fields": {
                    "m_GameObject": own_go,
                    "m_Enabled": False,
                    "m_Type": 1,
                    "m_CullingMask": 1 << 8,
                    "m_Color": {"r": 1, "g": 1, "b": 1, "a": 1},
                    "m_Intensity": 0.3,
                    "m_Range": 8,
                },
            }
        )
        ghost_root_t, ghost_root, ghost_models = ghosts(base + 50, t, mesh)
        children += [own_t, ghost_root_t]
    add(
        {
            "id": g,
            "class": "GameObject",
            "fields": {"m_Component": components, "m_Name": name, "m_Layer": 8, "m_IsActive": 1},
        }
    )
    add({"id": t, "class": "Transform", "fields": {"m_GameObject": g, "m_Children": children}})
    add(
        {
            "id": anim,
            "class": "Animation",
            "fields": {
                "m_GameObject": g,
                "m_Enabled": True,
                "m_Animation": clips["idle"],
                "m_Animations": list(clips.values()),
                "m_PlayAutomatically": True,
            },
        }
    )
    add(
        {
            "id": cc,
            "class": "CharacterController",
            "fields": {
                "m_GameObject": g,
                "m_Height": 1.9,
                "m_Radius": 0.35,
                "m_SlopeLimit": 45,
                "m_StepOffset": 0.3,
                "m_SkinWidth": 0.05,
                "m_Center": {"x": 0, "y": 0.95, "z": 0},
            },
        }
    )
    add(
        {
            "id": smr,
            "class": "SkinnedMeshRenderer",
            "fields": {
                "m_GameObject": g,
                "m_Enabled": True,
                "m_Materials": [material],
                "m_Mesh": mesh,
                "m_Bones": [hips_t, upper_t],
                "m_RootBone": hips_t,
                "m_UpdateWhenOffscreen": True,
            },
        }
    )
    add(
        {
            "id": mesh,
            "class": "Mesh",
            "mesh": {
                "name": name + " Body",
                "boxes": [
                    {"center": [0, 1.25, 0], "size": [0.44, 0.6, 0.26], "bone": 1},
                    {"center": [0, 1.72, 0], "size": [0.26, 0.26, 0.26], "bone": 1},
                    {"center": [0.12, 0.45, 0], "size": [0.17, 0.9, 0.19], "bone": 0},
                    {"center": [-0.12, 0.45, 0], "size": [0.17, 0.9, 0.19], "bone": 0},
                ],
                "bindPoses": [
                    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.9, 0, 1],
                    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.2, 0, 1],
                ],
            },
        }
    )
    tex(texture, name + " Cloth", body_rgb)
    mat(material, name + " Cloth", texture)
    add(
        {
            "id": root_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": root_t}], "m_Name": "Root", "m_IsActive": 1},
        }
    )
    add(
        {
            "id": root_t,
            "class": "Transform",
            "fields": {"m_GameObject": root_go, "m_Father": t, "m_Children": [hips_t, fall_t]},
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
                "m_Father": root_t,
                "m_LocalPosition": {"x": 0, "y": 0.9, "z": 0},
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
                "m_LocalPosition": {"x": 0, "y": 0.3, "z": 0},
                "m_Children": [hr_t, hl_t],
            },
        }
    )
    for go, tr, side, child, nm in ((hr_go, hr_t, 1, wr_t, "Hand R"), (hl_go, hl_t, -1, wl_t, "Hand L")):
        add(
            {
                "id": go,
                "class": "GameObject",
                "fields": {"m_Component": [{"first": 4, "second": tr}], "m_Name": nm, "m_IsActive": 1},
            }
        )
        add(
            {
                "id": tr,
                "class": "Transform",
                "fields": {
                    "m_GameObject": go,
                    "m_Father": upper_t,
                    "m_LocalPosition": {"x": 0.34 * side, "y": 0.1, "z": 0.35},
                    "m_Children": [child],
                },
            }
        )
    add(
        {
            "id": view,
            "class": "MonoBehaviour",
            "fields": {"m_GameObject": g, "m_Enabled": True, "m_Script": 94, "BoneRoot": root_t},
        }
    )
    add(
        {
            "id": fall_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": fall_t}], "m_Name": "Fall", "m_IsActive": 1},
        }
    )
    add({"id": fall_t, "class": "Transform", "fields": {"m_GameObject": fall_go, "m_Father": root_t}})
    for go, tr, mf, mr, side, children in (
        (wr_go, wr_t, wr_mf, wr_mr, 1, [tr_base_t, tr_tip_t]),
        (wl_go, wl_t, wl_mf, wl_mr, -1, []),
    ):
        comps = [{"first": 4, "second": tr}, {"first": 33, "second": mf}, {"first": 23, "second": mr}]
        if children:
            comps.append({"first": 114, "second": trail})
        add(
            {
                "id": go,
                "class": "GameObject",
                "fields": {"m_Component": comps, "m_Name": "Weapon R" if side > 0 else "Weapon L", "m_IsActive": 1},
            }
        )
        add(
            {
                "id": tr,
                "class": "Transform",
                "fields": {
                    "m_GameObject": go,
                    "m_Father": hr_t if side > 0 else hl_t,
                    "m_LocalRotation": {"x": 0.5, "y": 0, "z": 0, "w": 0.8660254},
                    "m_Children": children,
                },
            }
        )
        add({"id": mf, "class": "MeshFilter", "fields": {"m_GameObject": go, "m_Mesh": wmesh}})
        add({"id": mr, "class": "MeshRenderer", "fields": {"m_GameObject": go, "m_Materials": [wmat]}})
    add(
        {
            "id": wmesh,
            "class": "Mesh",
            "mesh": {
                "name": name + " Blade",
                "boxes": [{"center": [0, 0.45, 0], "size": [0.06, 0.9, 0.12], "bone": 0}],
                "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]],
            },
        }
    )
    tex(wtex, name + " Blade", [200, 200, 215])
    mat(wmat, name + " Blade", wtex)
    for go, tr, y, nm in ((tr_base_go, tr_base_t, 0.2, "Trail Base"), (tr_tip_go, tr_tip_t, 0.9, "Trail Tip")):
        add(
            {
                "id": go,
                "class": "GameObject",
                "fields": {"m_Component": [{"first": 4, "second": tr}], "m_Name": nm, "m_IsActive": 1},
            }
        )
        add(
            {
                "id": tr,
                "class": "Transform",
                "fields": {"m_GameObject": go, "m_Father": wr_t, "m_LocalPosition": {"x": 0, "y": y, "z": 0}},
            }
        )
    add(
        {
            "id": trail,
            "class": "MonoBehaviour",
            "fields": {
                "m_GameObject": wr_go,
                "m_Enabled": True,
                "m_Script": 93,
                "material": trail_material,
                "basePoint": tr_base_t,
                "tipPoint": tr_tip_t,
                "lifeTime": 0.4,
                "colors": [{"r": 1, "g": 0.9, "b": 0.6, "a": 0.9}, {"r": 1, "g": 0.5, "b": 0.2, "a": 0}],
            },
        }
    )
    add(
        {
            "id": rm,
            "class": "MonoBehaviour",
            "fields": {
                "m_GameObject": g,
                "m_Enabled": True,
                "m_Script": 92,
                "clips": [clips["slash1"], clips["slash2"], clips["slash3"], clips["heavy"]],
                "referenceBone": hips_t,
                "debugOutput": False,
            },
        }
    )
    fields = {
        "m_GameObject": g,
        "m_Enabled": True,
        "m_Script": controller_script,
        "motion": {
            "idleClip": clips["idle"],
            "runClip": clips["run"],
            "stopClip": clips["stop"],
            "spawnClip": clips["spawn"],
            "lightHitClip": clips["light"],
            "heavyFlinchClip": clips["heavy"],
            "heavyHitClip": clips["heavy"],
            "deathClip": clips["death"],
            "upperBody": upper_t,
            "rootBone": root_t,
            "fallBone": fall_t,
            "spawnAnimSpeed": 1,
            "runAnimSpeed": 1,
            "deathAnimSpeed": 1,
            "deathFadeDelay": 0.3,
            "moveSpeed": 4,
            "turnSpeed": 720,
            "acceleration": 8,
        },
        "weaponBone1": wr_t,
        "weaponBone2": wl_t,
        "weaponMaterial": wmat,
        "rightHand": hr_t,
        "leftHand": hl_t,
        "footstepTime1": 0.15,
        "footstepTime2": 0.45,
        "footstepClip": FOOTSTEP,
        "flashDuration": 0.3,
        "flashColor": {"r": 1, "g": 0.4, "b": 0.4, "a": 1},
        "flashIntensity": 1,
        "damageTextColor": {"r": 1, "g": 1, "b": 1, "a": 1},
        "occlusionCheckInterval": 0.3,
        "basePower": {"flinch": 1, "knockdown": 1},
    }
    if local:
        fields["weaponTrail1"] = trail
        fields["ghostModels"] = ghost_models
        fields["ghostRoot"] = ghost_root
        # A clip that sways the root bone (Ground Smash's lurch) leaves the body where it stands.
        fields["motion"]["useRootMotion"] = True
    else:
        fields["trail1"] = trail
    add({"id": ctl, "class": "MonoBehaviour", "fields": fields})
    return t


def clips_for(base, prefix):
    ids = {
        "idle": base,
        "run": base + 1,
        "stop": base + 2,
        "spawn": base + 3,
        "slash1": base + 4,
        "slash2": base + 5,
        "slash3": base + 6,
        "light": base + 7,
        "heavy": base + 8,
        "death": base + 9,
    }
    clip(ids["idle"], prefix + " Idle", 1.0, 0, 0, 2)
    clip(ids["run"], prefix + " Run", 0.6, 0, 10, 2)
    clip(ids["stop"], prefix + " Stop", 0.3, 0, 0, 1)
    clip(ids["spawn"], prefix + " Spawn", 0.5, 0, 0, 1)
    clip(ids["slash1"], prefix + " Slash 1", 0.6, 0.8, 50, 1)
    clip(ids["slash2"], prefix + " Slash 2", 0.6, 0.4, -50, 1)
    clip(ids["slash3"], prefix + " Slash 3", 0.8, 1.0, 80, 1)
    clip(ids["light"], prefix + " Light Hit", 0.4, 0, 15, 1)
    clip(ids["heavy"], prefix + " Knock Down", 1.0, -1.0, 30, 1)
    clip(ids["death"], prefix + " Death", 1.0, 0, 60, 1)
    return ids


tex(80, "Trail", [255, 230, 160])
mat(81, "Weapon Trail", 80)
objs[-1]["fields"]["m_Shader"] = {"file": DEFAULT, "id": 203}
warrior_clips = clips_for(100, "Warrior")
ranger_clips = clips_for(120, "Ranger")
# The warrior's skill motions, one clip a skill of the skill table (the ranger has none): the upper
# body winds up and swings through, the hips staying where they are.
SKILL_CLIPS = [
    ("whirlwind", "Whirlwind", 0.9, 180),
    ("smash", "Ground Smash", 1.0, 40),
    ("fang", "Dragon Fang", 1.0, 60),
    ("charge", "Shield Charge", 0.8, 20),
    ("thunder", "Thunder Blade", 1.0, 90),
]
for n, (key, title, length, swing) in enumerate(SKILL_CLIPS):
    warrior_clips[key] = 110 + n
    clip(110 + n, "Warrior " + title, length, 0, swing, 1)
# Ground Smash lurches the whole figure forward and aside by its root bone and back, which the
# warrior's motion record pins: the body stays where the character stands.
next(o for o in objs if o["id"] == warrior_clips["smash"])["clip"]["curves"].append(
    pos_curve("Root", [[0, [0, 0, 0]], [0.5, [0.5, 0, 0.8]], [1.0, [0, 0, 0]]])
)
warrior_local = character(1000, "Warrior", 90, [190, 60, 45], warrior_clips, 81)
warrior_other = character(1100, "Warrior Other", 91, [150, 70, 60], warrior_clips, 81)
ranger_local = character(1200, "Ranger", 90, [60, 130, 70], ranger_clips, 81)
ranger_other = character(1300, "Ranger Other", 91, [70, 120, 80], ranger_clips, 81)
# The starter weapons' and armour's models, as the equipment view loads them by item key: the
# warrior's blade and the ranger's bow in the weapons' folders of their races, and the warrior's
# helmet, armour, gloves and boots, each a holder with a skinned piece of boxes bound to a bone of
# the character's name ("Upper Body" or "Hips"), which the view rebinds to the character's own.
# The packed resources' paths, for the main data's resource manager.
resources = []


def weapon_model(id_, name, mesh, material, race, key):
    add(
        {
            "id": id_,
            "class": "GameObject",
            "fields": {
                "m_Component": [
                    {"first": 4, "second": id_ + 1},
                    {"first": 33, "second": id_ + 2},
                    {"first": 23, "second": id_ + 3},
                ],
                "m_Name": name,
                "m_IsActive": 1,
            },
        }
    )
    add(
        {
            "id": id_ + 1,
            "class": "Transform",
            "fields": {"m_GameObject": id_, "m_LocalRotation": {"x": 0.5, "y": 0, "z": 0, "w": 0.8660254}},
        }
    )
    add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": mesh}})
    add({"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [material]}})
    resources.append(("weapons/%s/%s" % (race, key), id_))


BONE_HEIGHTS = {"Upper Body": 1.2, "Hips": 0.9}


def armour_model(id_, category, key, bone, boxes, material):
    holder_t, piece, piece_t, bone_go, bone_t, smr, mesh = id_ + 1, id_ + 2, id_ + 3, id_ + 4, id_ + 5, id_ + 6, id_ + 7
    height = BONE_HEIGHTS[bone]
    add(
        {
            "id": id_,
            "class": "GameObject",
            "fields": {
                "m_Component": [{"first": 4, "second": holder_t}],
                "m_Name": "Starter " + category,
                "m_IsActive": 1,
            },
        }
    )
    add({"id": holder_t, "class": "Transform", "fields": {"m_GameObject": id_, "m_Children": [piece_t]}})
    add(
        {
            "id": piece,
            "class": "GameObject",
            "fields": {
                "m_Component": [{"first": 4, "second": piece_t}, {"first": 137, "second": smr}],
                "m_Name": category + " Piece",
                "m_IsActive": 1,
            },
        }
    )
    add(
        {
            "id": piece_t,
            "class": "Transform",
            "fields": {"m_GameObject": piece, "m_Father": holder_t, "m_Children": [bone_t]},
        }
    )
    add(
        {
            "id": bone_go,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": bone_t}], "m_Name": bone, "m_IsActive": 1},
        }
    )
    add(
        {
            "id": bone_t,
            "class": "Transform",
            "fields": {"m_GameObject": bone_go, "m_Father": piece_t, "m_LocalPosition": {"x": 0, "y": height, "z": 0}},
        }
    )
    add(
        {
            "id": smr,
            "class": "SkinnedMeshRenderer",
            "fields": {
                "m_GameObject": piece,
                "m_Enabled": True,
                "m_Materials": [material],
                "m_Mesh": mesh,
                "m_Bones": [bone_t],
                "m_RootBone": bone_t,
                "m_UpdateWhenOffscreen": True,
            },
        }
    )
    add(
        {
            "id": mesh,
            "class": "Mesh",
            "mesh": {
                "name": category,
                "boxes": [{"center": c, "size": z, "bone": 0} for c, z in boxes],
                "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -height, 0, 1]],
            },
        }
    )
    resources.append(("%s/r_warrior/%s" % (category.lower(), key), id_))


weapon_model(70, "Starter Blade", 1026, 1027, "r_warrior", "item_100000")
weapon_model(2040, "Starter Bow", 1226, 1227, "r_ranger", "item_100000")
# Every other weapon of the item table in both races' folders: a plain one looks as the starter's,
# a better grade is longer, broader and of its grade's colour.
ITEMS = os.path.join(out, "..", "..", "..", "data", "tables", "ItemDefinitions.tsv")
weapons = [
    (cells[1], int(cells[12]))
    for cells in (line.rstrip("\n").split("\t") for line in open(ITEMS))
    if not cells[0].startswith("#") and cells[3] == "0" and cells[1] != "item_100000"
]
GRADE_LOOKS = {1: (1.0, [120, 200, 120]), 2: (1.15, [170, 120, 230]), 3: (1.3, [240, 200, 80])}
grade_meshes = {0: {"r_warrior": (1026, 1027), "r_ranger": (1226, 1227)}}
for grade, (length, rgb) in GRADE_LOOKS.items():
    material, texture = 2900 + 10 * grade, 2901 + 10 * grade
    tex(texture, "Grade %d Weapon" % grade, rgb)
    mat(material, "Grade %d Weapon" % grade, texture)
    grade_meshes[grade] = {}
    for n, race in enumerate(("r_warrior", "r_ranger")):
        mesh = 2902 + 10 * grade + n
        add(
            {
                "id": mesh,
                "class": "Mesh",
                "mesh": {
                    "name": "Grade %d Weapon" % grade,
                    "boxes": [{"center": [0, 0.5 * length, 0], "size": [0.07, length, 0.14], "bone": 0}],
                    "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]],
                },
            }
        )
        grade_meshes[grade][race] = (mesh, material)
for i, (key, grade) in enumerate(weapons):
    for n, (race, kind) in enumerate((("r_warrior", "Blade"), ("r_ranger", "Bow"))):
        weapon_model(3000 + 1000 * n + 4 * i, "%s %s" % (kind, key), *grade_meshes[grade][race], race, key)
# The race context's own resource names of the two figures (their objects, one id before their
# transforms): the stage's and the other players'.
for race, local, other in (("Warrior", warrior_local, warrior_other), ("Ranger", ranger_local, ranger_other)):
    resources += [(race.lower() + "_stage", local - 1), (race.lower() + "_character", other - 1)]
for i, (category, key, bone, boxes) in enumerate(
    (
        ("Helmet", "item_110000", "Upper Body", [([0, 1.86, 0], [0.3, 0.12, 0.3])]),
        ("Armour", "item_120000", "Upper Body", [([0, 1.25, 0], [0.48, 0.5, 0.3])]),
        (
            "Gloves",
            "item_130000",
            "Upper Body",
            [([0.27, 1.02, 0], [0.1, 0.12, 0.12]), ([-0.27, 1.02, 0], [0.1, 0.12, 0.12])],
        ),
        (
            "Boots",
            "item_140000",
            "Hips",
            [([0.12, 0.08, 0.02], [0.2, 0.16, 0.26]), ([-0.12, 0.08, 0.02], [0.2, 0.16, 0.26])],
        ),
    )
):
    armour_model(2000 + 10 * i, category, key, bone, boxes, 1027)
# What the warrior's skills launch, each a prefab with its projectile components: Whirlwind a ground
# burst about the warrior that flings a fan of blades ahead, Ground Smash a slowing zone before it
# with a delayed strike on the target and shards thrown along the "SkillArc" path, Dragon Fang a
# spawner of bolts along that path, Shield Charge a burst marching ahead and Thunder Blade a fan of
# bolts (the flying bolts kinematic, so that the monsters' plain colliders tell them they pass);
# each drawn in its skill's icon colour (game/data/tables/skill_icons.json). The two skills a
# character of level 2 may have between them launch every kind.
SKILL_COLOURS = {
    int(k): v
    for k, v in json.load(open(os.path.join(out, "..", "..", "..", "data", "tables", "skill_icons.json")))[
        "colours"
    ].items()
}
SPHERE = 6000
add({"id": SPHERE, "class": "Mesh", "mesh": {"name": "Skill Sphere", "primitive": "sphere"}})
PROJECTILE_SCRIPTS = {
    cls: 6001 + n
    for n, cls in enumerate(
        (
            "LinearBolt",
            "BoltFan",
            "DelayedStrike",
            "GroundZone",
            "PathBolt",
            "PathBoltSpawner",
            "GroundBurstSpawner",
            "TriggerRelay",
        )
    )
}
for cls, id_ in PROJECTILE_SCRIPTS.items():
    script(id_, cls)
for skill, rgb in SKILL_COLOURS.items():
    tex(6010 + 2 * skill, "Skill %d" % skill, rgb)
    mat(6011 + 2 * skill, "Skill %d" % skill, 6010 + 2 * skill)


def skill_hit(knockback=0.6, slow=None):
    duration, magnitude = slow or (0, 0)
    return {
        "statusParams": {"duration": duration, "interval": 0, "magnitude": magnitude},
        "effectIndexA": -1,
        "effectIndexB": -1,
        "flinch": True,
        "knockback": knockback,
        "knockdown": 0.2,
        "value4": duration,
        "reaction": 0,
        "statusEnabled": True,
        "flashDuration": -1,
        "flashColor": {"r": 1, "g": 1, "b": 1, "a": 1},
    }


def projectile(id_, name, skill, cls, size, fields, trigger=None, parent=None):
    """A sphere of the skill's colour, `size` across, with its projectile component (ids id_ to id_ + 7)."""
    comps = [{"first": 4, "second": id_ + 1}, {"first": 33, "second": id_ + 2}, {"first": 23, "second": id_ + 3}]
    if trigger is not None:
        # What the trigger meets, its relay tells the projectile.
        comps += [
            {"first": 135, "second": id_ + 4},
            {"first": 54, "second": id_ + 6},
            {"first": 114, "second": id_ + 7},
        ]
        add(
            {
                "id": id_ + 7,
                "class": "MonoBehaviour",
                "fields": {"m_GameObject": id_, "m_Enabled": True, "m_Script": PROJECTILE_SCRIPTS["TriggerRelay"]},
            }
        )
        add(
            {
                "id": id_ + 4,
                "class": "SphereCollider",
                "fields": {"m_GameObject": id_, "m_IsTrigger": True, "m_Radius": trigger},
            }
        )
        add(
            {
                "id": id_ + 6,
                "class": "Rigidbody",
                "fields": {"m_GameObject": id_, "m_Mass": 1, "m_UseGravity": False, "m_IsKinematic": True},
            }
        )
    if cls is not None:
        comps.append({"first": 114, "second": id_ + 5})
        add(
            {
                "id": id_ + 5,
                "class": "MonoBehaviour",
                "fields": dict({"m_GameObject": id_, "m_Enabled": True, "m_Script": PROJECTILE_SCRIPTS[cls]}, **fields),
            }
        )
    add({"id": id_, "class": "GameObject", "fields": {"m_Component": comps, "m_Name": name, "m_IsActive": 1}})
    transform = {"m_GameObject": id_, "m_LocalScale": {"x": size[0], "y": size[1], "z": size[2]}}
    if parent is not None:
        transform["m_Father"] = parent + 1
    add({"id": id_ + 1, "class": "Transform", "fields": transform})
    add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": SPHERE}})
    add({"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [6011 + 2 * skill]}})
    return id_ + 1


def child_of(parent, child):
    next(o for o in objs if o["id"] == parent + 1)["fields"].setdefault("m_Children", []).append(child + 1)


BURST_PIECE = projectile(6100, "Whirlwind Piece", 1, None, [0.8, 0.1, 0.8], {})
WHIRLWIND = projectile(
    6110,
    "Whirlwind",
    1,
    "GroundBurstSpawner",
    [0.3, 0.3, 0.3],
    {
        "piecePrefabs": [6100],
        "hitRadius": 2.2,
        "linger": 0.4,
        "count": 3,
        "duration": 0.6,
        "spacing": 1.0,
        "detachPieces": False,
        "hit": skill_hit(),
    },
)
WHIRLWIND_BLADE = projectile(
    6250,
    "Whirlwind Blade",
    1,
    "LinearBolt",
    [0.3, 0.3, 0.6],
    {"lifetime": 0.4, "speed": 6, "pulseTime": 0.2, "hit": skill_hit()},
    trigger=0.6,
)
projectile(
    6260,
    "Whirlwind Blades",
    1,
    "BoltFan",
    [0.5, 0.5, 0.5],
    {"projectilePrefab": WHIRLWIND_BLADE, "ringInterval": 0.15, "ringSpacing": 1.0, "ringCount": 2, "hit": skill_hit()},
    parent=6110,
)
child_of(6110, 6260)
SMASH = projectile(
    6120, "Ground Smash", 2, "GroundZone", [3.2, 0.1, 3.2], {"radius": 1.8, "hit": skill_hit(0, (3.0, 0.5))}
)
projectile(
    6130,
    "Ground Smash Strike",
    2,
    "DelayedStrike",
    [0.3, 3.0, 0.3],
    {"radius": 1.6, "delay": 0.5, "activeTime": 1.0, "hit": skill_hit(1.0)},
    parent=6120,
)
child_of(6120, 6130)
SMASH_SHARD = projectile(
    6270,
    "Ground Smash Shard",
    2,
    "PathBolt",
    [0.3, 0.3, 0.3],
    {"flightTime": 0.6, "hitRadius": 1.0, "hit": skill_hit()},
)
projectile(
    6280,
    "Ground Smash Shards",
    2,
    "PathBoltSpawner",
    [0.1, 1.0, 0.1],
    {"boltPrefab": 6270, "pathName": "SkillArc", "yaws": [-50, 50], "rings": 1, "hit": skill_hit()},
    parent=6120,
)
child_of(6120, 6280)
FANG_BOLT = projectile(
    6140,
    "Dragon Fang Bolt",
    3,
    "PathBolt",
    [0.35, 0.35, 0.35],
    {"flightTime": 0.8, "hitRadius": 1.2, "hit": skill_hit()},
)
FANG = projectile(
    6150,
    "Dragon Fang",
    3,
    "PathBoltSpawner",
    [0.2, 0.2, 0.2],
    {"boltPrefab": 6140, "pathName": "SkillArc", "yaws": [-20, 0, 20], "rings": 2, "hit": skill_hit()},
)
CHARGE_PIECE = projectile(6160, "Shield Charge Piece", 4, None, [1.0, 0.1, 0.6], {})
CHARGE = projectile(
    6240,
    "Shield Charge",
    4,
    "GroundBurstSpawner",
    [0.3, 0.3, 0.3],
    {
        "piecePrefabs": [6160],
        "directions": [{"x": 0, "y": 0, "z": z} for z in (0.5, 1.5, 2.5, 3.5)],
        "hitRadius": 1.4,
        "linger": 0.3,
        "count": 3,
        "duration": 0.4,
        "spacing": 1.0,
        "detachPieces": True,
        "sameRotationForAll": True,
        "hit": skill_hit(1.2),
    },
)
THUNDER_BOLT = projectile(
    6170,
    "Thunder Blade Bolt",
    5,
    "LinearBolt",
    [0.3, 0.3, 0.6],
    {"lifetime": 0.5, "speed": 6, "pulseTime": 0.2, "hit": skill_hit()},
    trigger=0.6,
)
THUNDER = projectile(
    6180,
    "Thunder Blade",
    5,
    "BoltFan",
    [0.2, 0.2, 0.2],
    {"projectilePrefab": 6171, "ringInterval": 0.15, "ringSpacing": 1.0, "ringCount": 3, "hit": skill_hit()},
)
# The last combo step's sweep, which the step launches on the attacker: its own trail, switched on
# for the blow and off again at the attacker's speed, and a flash before the blade that plays a
# sheet of four by two cells once, then goes (ids 6300 to 6329).
SWEEP, SWEEP_SCRIPTS = 6300, {"TimedTrailEffect": 6325, "FlipbookEffect": 6326}
for cls, id_ in SWEEP_SCRIPTS.items():
    script(id_, cls)
add(
    {
        "id": 6327,
        "class": "Texture2D",
        "texture": {
            "generate": "checker",
            "width": 16,
            "height": 8,
            "cells": 4,
            "colors": [[255, 240, 180, 255], [255, 170, 60, 255]],
            "format": "RGB24",
            "mipmaps": False,
        },
        "fields": {"m_Name": "Slash Flash"},
    }
)
mat(6328, "Slash Flash", 6327)
add({"id": 6329, "class": "Mesh", "mesh": {"name": "Slash Flash", "primitive": "cube"}})
add(
    {
        "id": SWEEP,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": SWEEP + 1}, {"first": 114, "second": SWEEP + 2}],
            "m_Name": "Slash Sweep",
            "m_IsActive": 1,
        },
    }
)
add({"id": SWEEP + 1, "class": "Transform", "fields": {"m_GameObject": SWEEP, "m_Children": [SWEEP + 11, SWEEP + 21]}})
add(
    {
        "id": SWEEP + 2,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": SWEEP,
            "m_Enabled": True,
            "m_Script": SWEEP_SCRIPTS["TimedTrailEffect"],
            "lifetime": 0.6,
            "trailOnTime": 0.25,
            "trailOffTime": 0.25,
        },
    }
)
add(
    {
        "id": SWEEP + 10,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": SWEEP + 11}, {"first": 114, "second": SWEEP + 12}],
            "m_Name": "Sweep Trail",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": SWEEP + 11,
        "class": "Transform",
        "fields": {"m_GameObject": SWEEP + 10, "m_Father": SWEEP + 1, "m_Children": [SWEEP + 14, SWEEP + 16]},
    }
)
for k, (name, at) in enumerate((("Sweep Base", (0.3, 1.1, 0.4)), ("Sweep Tip", (1.2, 1.2, 0.9)))):
    add(
        {
            "id": SWEEP + 13 + 2 * k,
            "class": "GameObject",
            "fields": {"m_Component": [{"first": 4, "second": SWEEP + 14 + 2 * k}], "m_Name": name, "m_IsActive": 1},
        }
    )
    add(
        {
            "id": SWEEP + 14 + 2 * k,
            "class": "Transform",
            "fields": {
                "m_GameObject": SWEEP + 13 + 2 * k,
                "m_Father": SWEEP + 11,
                "m_LocalPosition": {"x": at[0], "y": at[1], "z": at[2]},
            },
        }
    )
add(
    {
        "id": SWEEP + 12,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": SWEEP + 10,
            "m_Enabled": True,
            "m_Script": 93,
            "material": 81,
            "basePoint": SWEEP + 14,
            "tipPoint": SWEEP + 16,
            "lifeTime": 0.3,
            "emit": False,
            "colors": [{"r": 1, "g": 0.8, "b": 0.4, "a": 0.8}, {"r": 1, "g": 0.4, "b": 0.1, "a": 0}],
        },
    }
)
add(
    {
        "id": SWEEP + 20,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": SWEEP + 21},
                {"first": 33, "second": SWEEP + 22},
                {"first": 23, "second": SWEEP + 23},
                {"first": 114, "second": SWEEP + 24},
            ],
            "m_Name": "Slash Flash",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": SWEEP + 21,
        "class": "Transform",
        "fields": {"m_GameObject": SWEEP + 20, "m_Father": SWEEP + 1, "m_LocalScale": {"x": 0.5, "y": 0.5, "z": 0.02}},
    }
)
add({"id": SWEEP + 22, "class": "MeshFilter", "fields": {"m_GameObject": SWEEP + 20, "m_Mesh": 6329}})
add({"id": SWEEP + 23, "class": "MeshRenderer", "fields": {"m_GameObject": SWEEP + 20, "m_Materials": [6328]}})
add(
    {
        "id": SWEEP + 24,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": SWEEP + 20,
            "m_Enabled": True,
            "m_Script": SWEEP_SCRIPTS["FlipbookEffect"],
            "duration": 0.3,
            "columns": 4,
            "rows": 2,
            "spawnOffset": {"x": 0, "y": 1.2, "z": 0.9},
            "yawOffset": 0,
        },
    }
)

# The skill buttons' looks on the battle HUD: a round key of the skill's colour when ready, grey
# while it cools or wants mana, see-through past its rim as the strip's own keys are (the skill
# screen draws its icons so too); each a texture the button draws whole, by the UI kit's sprite shader.
add(
    {
        "id": 6190,
        "class": "Shader",
        "text": "../../../ui-kit/sprites/shaders/KitSprite.shader",
        "fields": {"m_Name": "Kit/Sprite"},
    }
)


def icon_material(id_, name, texture, rgb):
    add(
        {
            "id": texture,
            "class": "Texture2D",
            "texture": {
                "generate": "disc",
                "width": 32,
                "height": 32,
                "cells": 1,
                "colors": [rgb + [0], rgb + [255]],
                "format": "RGBA32",
                "mipmaps": False,
            },
            "fields": {"m_Name": name, "m_IsReadable": True},
        }
    )
    mat(id_, name, texture)
    objs[-1]["fields"]["m_Shader"] = 6190


for skill, rgb in SKILL_COLOURS.items():
    icon_material(6200 + skill, "Skill %d Ready" % skill, 6206 + skill, rgb)
icon_material(6199, "Skill Unready", 6191, [90, 90, 90])
# The see-through look of actors the camera's view is blocked from: drawn over the wall in front.
shader(86, "../../base/shaders/SeeThrough.shader", "Morvask/SeeThrough")
tex(87, "See Through", [255, 255, 255])
add(
    {
        "id": 82,
        "class": "Material",
        "fields": {
            "m_Name": "See Through",
            "m_Shader": 86,
            "m_SavedProperties": {
                "m_TexEnvs": [
                    {
                        "first": {"name": "_MainTex"},
                        "second": {"m_Texture": 87, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                    }
                ],
                "m_Floats": [],
                "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 0.4, "g": 0.6, "b": 1, "a": 0.5}}],
            },
        },
    }
)
# The look of an actor fading out, which a wall in front still hides.
shader(88, "../../base/shaders/Fade.shader", "Morvask/Fade")
mat(89, "Fade", 87)
objs[-1]["fields"]["m_Shader"] = 88
json.dump(
    {"externals": ["library/ziruz default resources"], "objects": objs},
    open(out + "sharedassets0.json", "w"),
    indent=None,
    separators=(", ", ": "),
)

# The main data's resource manager names the models above; the rest of the main data is kept as written.
main = open(out + "mainData.json").read().split("\n")
container = [{"first": path, "second": {"file": 1, "id": i}} for path, i in resources]
start = next(n for n, line in enumerate(main) if '"class": "ResourceManager"' in line)
end = next(n for n in range(start, len(main)) if main[n].rstrip().endswith("}}") and main[n].strip() != "")
main[start : end + 1] = [
    '    {"id": 16, "class": "ResourceManager", "fields": {"m_Container": [',
    ",\n".join("      " + json.dumps(c) for c in container) + "]}}",
]
open(out + "mainData.json", "w").write("\n".join(main))
DEFAULT = 2

# ---- level0: the stage
objs = []


def ref(i):
    return {"file": 1, "id": i}


script(9000, "CameraFollow")
script(9001, "NamedPath")
script(9002, "ActorController")
script(9003, "ActionDataManager")
script(9004, "TolvarRaceContext")
script(9005, "CharacterRegistry")
script(9006, "CombatEffectResources")
script(9007, "GameDataManager")
script(9008, "NetManager")

add(
    {
        "id": 9010,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": 9011},
                {"first": 20, "second": 9012},
                {"first": 114, "second": 9013},
            ],
            "m_Name": "Main Camera",
            "m_IsActive": 1,
            "m_Tag": 5,
        },
    }
)
add({"id": 9011, "class": "Transform", "fields": {"m_GameObject": 9010, "m_LocalPosition": {"x": 5, "y": 8, "z": -5}}})
add(
    {
        "id": 9012,
        "class": "Camera",
        "fields": {
            "m_GameObject": 9010,
            "m_Enabled": True,
            "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": 0.45, "g": 0.6, "b": 0.8, "a": 1},
            "field of view": 50,
            "near clip plane": 0.3,
            "far clip plane": 80,
        },
    }
)
add(
    {
        "id": 9013,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9010,
            "m_Enabled": True,
            "m_Script": 9000,
            "shakeOffset": 9021,
            "yaw": 45,
            "nearPitch": 45,
            "pitch": 45,
            "distance": 15,
            "nearDistance": 8,
            "lookOffset": {"x": 0, "y": 1, "z": 0},
        },
    }
)
add(
    {
        "id": 9020,
        "class": "GameObject",
        "fields": {"m_Component": [{"first": 4, "second": 9021}], "m_Name": "Shake Offset", "m_IsActive": 1},
    }
)
add({"id": 9021, "class": "Transform", "fields": {"m_GameObject": 9020}})
# The camera's shakes (time, then the lift) and the skills' arc; the ground bursts' and landing
# bolts' shakes are named by their projectiles.
for gid, pname, nodes in (
    (9030, "CriticalHit", [[0, 0, 0], [0.25, 0.25, 0], [0.5, -0.15, 0], [1, 0, 0]]),
    (9033, "StrongHit", [[0, 0, 0], [0.3, 0.35, 0], [1, 0, 0]]),
    # Dragon Fang's bolts and Ground Smash's shards: time, height and reach ahead.
    (9036, "SkillArc", [[0, 0, 0.5], [0.5, 2.0, 3.0], [1, 0, 5.5]]),
    (9043, "GroundBurst", [[0, 0, 0], [0.2, -0.12, 0], [0.5, 0.06, 0], [1, 0, 0]]),
    (9046, "BoltLanding", [[0, 0, 0], [0.3, -0.2, 0], [1, 0, 0]]),
    # A fever's blows on a monster.
    (9024, "MonsterStruck", [[0, 0, 0], [0.2, 0.12, 0], [0.5, -0.06, 0], [1, 0, 0]]),
):
    add(
        {
            "id": gid,
            "class": "GameObject",
            "fields": {
                "m_Component": [{"first": 4, "second": gid + 1}, {"first": 114, "second": gid + 2}],
                "m_Name": pname + " Path",
                "m_IsActive": 1,
            },
        }
    )
    add({"id": gid + 1, "class": "Transform", "fields": {"m_GameObject": gid}})
    add(
        {
            "id": gid + 2,
            "class": "MonoBehaviour",
            "fields": {
                "m_GameObject": gid,
                "m_Enabled": True,
                "m_Script": 9001,
                "pathName": pname,
                "nodes": [{"x": n[0], "y": n[1], "z": n[2]} for n in nodes],
                "drawPath": False,
            },
        }
    )
add(
    {
        "id": 9040,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": 9041}, {"first": 108, "second": 9042}],
            "m_Name": "Sun",
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": 9041,
        "class": "Transform",
        "fields": {
            "m_GameObject": 9040,
            "m_LocalRotation": {"x": 0.4082483, "y": -0.4082483, "z": 0.0, "w": 0.8164966},
        },
    }
)
add(
    {
        "id": 9042,
        "class": "Light",
        "fields": {
            "m_GameObject": 9040,
            "m_Enabled": True,
            "m_Type": 1,
            "m_Color": {"r": 1, "g": 0.96, "b": 0.88, "a": 1},
            "m_Intensity": 0.7,
        },
    }
)
add({"id": 9050, "class": "Mesh", "mesh": {"name": "Block", "primitive": "cube"}})
tex(9051, "Ground", [90, 150, 70])
mat(9052, "Ground", 9051)
tex(9053, "Stone", [130, 120, 110])
mat(9054, "Stone", 9053)
tex(9055, "Dummy", [210, 180, 90])
mat(9056, "Dummy", 9055)


# A box of the stage; one that `hides` actors behind it from the camera holds an occluder on the
# camera occluders' layer (ids from id_ + 6), which the actors' view check meets: as high, and 0.1
# in from each side (CameraView.OccluderInset), so that what walks into the box meets the box's own
# collider, and a trigger, which the view check's casts meet and no figure collides with.
def block(id_, name, layer, at, size, material, extra=None, hides=False):
    comps = [
        {"first": 4, "second": id_ + 1},
        {"first": 33, "second": id_ + 2},
        {"first": 23, "second": id_ + 3},
        {"first": 65, "second": id_ + 4},
    ]
    if extra:
        comps.append({"first": 114, "second": id_ + 5})
    add(
        {
            "id": id_,
            "class": "GameObject",
            "fields": {"m_Component": comps, "m_Name": name, "m_Layer": layer, "m_IsActive": 1},
        }
    )
    add(
        {
            "id": id_ + 1,
            "class": "Transform",
            "fields": {
                "m_GameObject": id_,
                "m_LocalPosition": {"x": at[0], "y": at[1], "z": at[2]},
                "m_LocalScale": {"x": size[0], "y": size[1], "z": size[2]},
            },
        }
    )
    add({"id": id_ + 2, "class": "MeshFilter", "fields": {"m_GameObject": id_, "m_Mesh": 9050}})
    add({"id": id_ + 3, "class": "MeshRenderer", "fields": {"m_GameObject": id_, "m_Materials": [material]}})
    add({"id": id_ + 4, "class": "BoxCollider", "fields": {"m_GameObject": id_, "m_Size": {"x": 1, "y": 1, "z": 1}}})
    if extra:
        extra["m_GameObject"] = id_
        add({"id": id_ + 5, "class": "MonoBehaviour", "fields": extra})
    if hides:
        comps = [{"first": 4, "second": id_ + 7}, {"first": 65, "second": id_ + 8}]
        fields = {"m_Component": comps, "m_Name": name + " Occluder", "m_Layer": 23, "m_IsActive": 1}
        add({"id": id_ + 6, "class": "GameObject", "fields": fields})
        scale = {"x": 1 - 0.2 / size[0], "y": 1, "z": 1 - 0.2 / size[2]}
        add(
            {
                "id": id_ + 7,
                "class": "Transform",
                "fields": {"m_GameObject": id_ + 6, "m_Father": id_ + 1, "m_LocalScale": scale},
            }
        )
        collider = {"m_GameObject": id_ + 6, "m_Size": {"x": 1, "y": 1, "z": 1}, "m_IsTrigger": True}
        add({"id": id_ + 8, "class": "BoxCollider", "fields": collider})
        next(o for o in objs if o["id"] == id_ + 1)["fields"]["m_Children"] = [id_ + 7]


block(9100, "Ground", 10, [0, -0.5, 0], [40, 1, 40], 9052)
block(9110, "Wall", 16, [-4, 1, 2], [0.5, 2, 6], 9054, hides=True)
block(9120, "Pillar", 17, [5, 1.5, 6], [1, 3, 1], 9054, hides=True)
for i, at in enumerate(([0, 1, 2.2], [2.5, 1, 4], [-2, 1, 5.5])):
    block(
        9200 + 10 * i,
        "Dummy %d" % (i + 1),
        13,
        at,
        [0.8, 2, 0.8],
        9056,
        {
            "m_Enabled": True,
            "m_Script": 9002,
            "faction": 9,
            "maxHp": 400,
            "hp": 400,
            "raceId": 4,
            "damageTextColor": {"r": 1, "g": 0.9, "b": 0.3, "a": 1},
            "basePower": {"flinch": 0, "knockdown": 0},
        },
    )


# A combo hit; `burn` (seconds, interval, percent) gives it the red damage over time.
def hit(time, end, percent, rng, shake=0.0, burn=None):
    duration, interval, magnitude = burn or (0, 0, 0)
    return {
        "hitInfo": {
            "statusParams": {"duration": duration, "interval": interval, "magnitude": magnitude},
            "effectIndexA": -1,
            "effectIndexB": -1,
            "flinch": True,
            "knockback": 0.6,
            "knockdown": 0.2,
            "reaction": 1 if burn else 0,
            "statusEnabled": True,
            "flashDuration": -1,
            "flashColor": {"r": 1, "g": 1, "b": 1, "a": 1},
        },
        "damagePercent": percent,
        "shape": 1,
        "range": rng,
        "time": time,
        "endTime": end,
        "hitStopTime": 0.05,
        "maxHitStops": 1,
        "weapon": 0,
        "trailOnTime": round(time - 0.1, 3),
        "trailOffTime": round(end, 3),
        "shakeName": "CriticalHit",
        "shakeDuration": shake,
        "countsForCombo": True,
    }


# A step's after-image: a model of the character's shows where the step began, brightest as the
# blow falls (clip times).
def afterimage(model, start, peak, end):
    return {"model": model, "start": start, "peak": peak, "end": end, "position": {"x": 0, "y": 0, "z": 0}}


# A screen mark: at `time` into its step the main camera's timed screen effect flares round the
# character, `offset` above its feet, from `strength` to nothing over as long again.
def mark(time, offset, strength):
    return {"time": time, "values": {"x": offset[0], "y": offset[1], "z": offset[2]}, "strength": strength}


def step(clipid, h, link, ghost, fade=0.1, effect=None, marks=()):
    return {
        "clip": ref(clipid),
        "hits": h,
        "afterimages": [ghost],
        **({"stepEffect": ref(effect + 1)} if effect else {}),
        "cues": [{"asset": ref(SLASH), "volume": 0.8, "time": round(h[0]["time"] - 0.05, 3)}],
        "marks": list(marks),
        "hitPower": {"flinch": 1, "knockdown": 1},
        "crossFade": 0.1,
        "linkTime": link,
        "fadeOut": fade,
        "speed": 1,
        "cameraAnimation": -1,
        "interruptible": True,
        "cancelable": True,
    }


# A skill motion: its clip, its launch from the right hand half-way through and the hit it deals.
def skill_motion(clip_id, launched, at, damage, hide=False, offset=(0, 0, 0), hit=None):
    return {
        "kind": 1,
        "rank": 1,
        "mpCost": 0,
        "coolDown": 0,
        "readyIcon": ref(6201 + len(SKILL_MOTIONS)),
        "disabledIcon": ref(6199),
        "skillMotion": {
            "clip": ref(clip_id),
            "projectile": ref(launched),
            "handBone": 0,
            "speed": 1,
            "handEffectTime": at,
            "projectileOffset": {"x": offset[0], "y": offset[1], "z": offset[2]},
            "hideWeapons": hide,
            "rootMotion": False,
            "hitPower": {"flinch": 1, "knockdown": 1},
            "hitInfo": hit or skill_hit(),
            "damageValue": damage,
        },
    }


# The hit a skill's projectiles deal is the motion's: Ground Smash's slows for 3 s to half speed.
SKILL_MOTIONS = []
for key, launched, at, damage, hide, offset in (
    ("whirlwind", WHIRLWIND, 0.3, 60, False, (0, -1, 0)),
    ("smash", SMASH, 0.5, 90, True, (0, -1, 1)),
    ("fang", FANG, 0.4, 120, False, (0, 0, 0.5)),
    ("charge", CHARGE, 0.2, 80, True, (0, -1, 0)),
    ("thunder", THUNDER, 0.4, 110, False, (0, 0, 0)),
):
    SKILL_MOTIONS.append(
        skill_motion(
            warrior_clips[key],
            launched,
            at,
            damage,
            hide,
            offset,
            skill_hit(0.6, (3.0, 0.5)) if key == "smash" else None,
        )
    )


def actions(c):
    return [
        {
            "kind": 0,
            "rank": 1,
            "mpCost": 0,
            "coolDown": 0,
            "combo": {
                "rootMotion": True,
                "autoTarget": True,
                "targetAngle": 90,
                "steps": [
                    step(c["slash1"], [hit(0.25, 0.4, 100, 1.1)], 0.4, afterimage(0, 0.05, 0.25, 0.55)),
                    step(c["slash2"], [hit(0.25, 0.4, 110, 1.1)], 0.4, afterimage(1, 0.05, 0.25, 0.55)),
                    # The finisher's wind-up flares warm round the character, gone as its blow lands.
                    step(
                        c["slash3"],
                        [hit(0.3, 0.5, 180, 1.5, 0.3, burn=(2.0, 1.0, 10))],
                        0.6,
                        afterimage(2, 0.05, 0.3, 0.75),
                        effect=SWEEP,
                        marks=[mark(0.15, (0, 1, 0), 8)],
                    ),
                ],
            },
        }
    ]


add(
    {
        "id": 9300,
        "class": "GameObject",
        "fields": {
            "m_Component": [
                {"first": 4, "second": 9301},
                {"first": 114, "second": 9302},
                {"first": 114, "second": 9303},
                {"first": 114, "second": 9304},
                {"first": 114, "second": 9305},
                {"first": 114, "second": 9306},
                {"first": 114, "second": 9307},
            ],
            "m_Name": "Resident Managers",
            "m_IsActive": 1,
        },
    }
)
add({"id": 9301, "class": "Transform", "fields": {"m_GameObject": 9300}})
add(
    {
        "id": 9302,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9300,
            "m_Enabled": True,
            "m_Script": 9003,
            "raceActions": [
                {"race": 1, "actions": actions(warrior_clips) + SKILL_MOTIONS},
                {"race": 2, "actions": actions(ranger_clips)},
            ],
        },
    }
)
add(
    {
        "id": 9303,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9300,
            "m_Enabled": True,
            "m_Script": 9004,
            "races": [
                {"race": 1, "showcasePrefab": ref(warrior_local), "basePrefab": ref(warrior_other)},
                {"race": 2, "showcasePrefab": ref(ranger_local), "basePrefab": ref(ranger_other)},
            ],
        },
    }
)
add({"id": 9304, "class": "MonoBehaviour", "fields": {"m_GameObject": 9300, "m_Enabled": True, "m_Script": 9005}})
add(
    {
        "id": 9305,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9300,
            "m_Enabled": True,
            "m_Script": 9006,
            "seeThroughMaterial": ref(82),
            "fadeMaterial": ref(89),
        },
    }
)
# The game's resident data and network managers, as the boot leaves them: playing, offline.
add(
    {
        "id": 9306,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9300,
            "m_Enabled": True,
            "m_Script": 9007,
            "PlaySuspended": False,
            "TargetSceneName": "ActorStage",
            "StageId": 101,
        },
    }
)
add(
    {
        "id": 9307,
        "class": "MonoBehaviour",
        "fields": {"m_GameObject": 9300, "m_Enabled": True, "m_Script": 9008, "LocalPlay": True},
    }
)
# The battle HUD's skill buttons, drawn by a UI camera on layer 5 from the UI atlas far to the side
# of the stage: the four buttons' icons, lit and off, and the combo counter's digits 0 to 9 (a font
# on the atlas's page).
UI_LAYER = 5
script(9009, "UIManager")
script(9014, "StateSprite")
script(9015, "SkillButtonStrip")
add(
    {
        "id": 9500,
        "class": "Shader",
        "text": "../../../ui-kit/sprites/shaders/KitSprite.shader",
        "fields": {"m_Name": "Kit/Sprite"},
    }
)


# A round key, see-through past its rim, so that a button reads as a button and not a square.
def icon(name, rgb):
    return {"name": name, "generate": "disc", "width": 32, "height": 32, "cells": 1, "colors": [rgb + [0], rgb + [255]]}


ICONS = [[220, 70, 50], [70, 160, 230], [90, 200, 90], [230, 190, 60]]
cells = [icon("skill-%d" % (n + 1), rgb) for n, rgb in enumerate(ICONS)]
cells += [icon("skill-%d-lit" % (n + 1), [min(255, c + 35) for c in rgb]) for n, rgb in enumerate(ICONS)]
cells.append(icon("skill-off", [70, 70, 70]))
add(
    {
        "id": 9501,
        "class": "Texture2D",
        "atlas": {"width": 256, "padding": 1, "extrude": 1, "cells": cells},
        "fields": {"m_Name": "UI Atlas", "m_IsReadable": True},
    }
)
add(
    {
        "id": 9502,
        "class": "Material",
        "fields": {
            "m_Name": "UI Atlas",
            "m_Shader": 9500,
            "m_SavedProperties": {
                "m_TexEnvs": [
                    {
                        "first": {"name": "_MainTex"},
                        "second": {"m_Texture": 9501, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                    }
                ],
                "m_Floats": [],
                "m_Colors": [],
            },
        },
    }
)
add(
    {
        "id": 9503,
        "class": "TextAsset",
        "bmfont": {
            "face": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "size": 24,
            "texture": 9501,
            "characters": [[48, 57]],
        },
        "fields": {"m_Name": "Combo Digits"},
    }
)
UI_AT = {"x": 5000, "y": 0, "z": 0}
add(
    {
        "id": 9510,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": 9511}, {"first": 20, "second": 9512}],
            "m_Name": "UI Camera",
            "m_Layer": UI_LAYER,
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": 9511,
        "class": "Transform",
        "fields": {"m_GameObject": 9510, "m_LocalPosition": {"x": UI_AT["x"], "y": 0, "z": -10}},
    }
)
add(
    {
        "id": 9512,
        "class": "Camera",
        "fields": {
            "m_GameObject": 9510,
            "m_Enabled": True,
            "m_ClearFlags": 3,
            "m_Depth": 1,
            "m_CullingMask": 1 << UI_LAYER,
            "orthographic": True,
            "orthographic size": 120,
            "near clip plane": 0.3,
            "far clip plane": 100,
        },
    }
)
add(
    {
        "id": 9520,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": 9521}, {"first": 114, "second": 9522}],
            "m_Name": "UI Manager",
            "m_Layer": UI_LAYER,
            "m_IsActive": 1,
        },
    }
)
add({"id": 9521, "class": "Transform", "fields": {"m_GameObject": 9520}})
add(
    {
        "id": 9522,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9520,
            "m_Enabled": True,
            "m_Script": 9009,
            "cameraSlots": [{"slotCamera": 9512, "slotPickLayers": 1 << UI_LAYER, "slotPickDistance": 1000}],
            "fallbackFontDefinition": 9503,
            "fallbackFontMaterial": 9502,
            "beamButtonName": "",
            "pointerSource": 2,
            "tapSlop": 8.0,
            "beamTapSlop": 2.0,
            "beamLength": 1000.0,
            "beamLayers": 0,
            "warnNonUIHits": False,
            "defaultDragLift": 1.0,
            "defaultReturnEasing": 22,
            "defaultReturnDuration": 1.0,
        },
    }
)
add(
    {
        "id": 9530,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": 9531}, {"first": 114, "second": 9532}],
            "m_Name": "UI Atlas Frames",
            "m_Layer": 0,
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": 9531,
        "class": "Transform",
        "fields": {"m_GameObject": 9530, "m_LocalPosition": {"x": -5000, "y": 0, "z": 0}},
    }
)
add(
    {
        "id": 9532,
        "class": "MonoBehaviour",
        "atlasFrames": 9501,
        "fields": {
            "m_GameObject": 9530,
            "m_Enabled": True,
            "m_Script": 9014,
            "width": 16,
            "height": 16,
            "startHidden": 1,
            "states": [
                {
                    "name": c["name"],
                    "framePaths": [],
                    "frameTextureIds": [c["name"]],
                    "loopCycles": 0,
                    "loopReverse": 0,
                    "framerate": 15,
                    "onAnimEnd": 0,
                }
                for c in cells
            ],
        },
    }
)
# The buttons in the lower right corner of the UI camera's view.
add(
    {
        "id": 9540,
        "class": "GameObject",
        "fields": {
            "m_Component": [{"first": 4, "second": 9541}, {"first": 114, "second": 9542}],
            "m_Name": "Skill Buttons",
            "m_Layer": UI_LAYER,
            "m_IsActive": 1,
        },
    }
)
add(
    {
        "id": 9541,
        "class": "Transform",
        "fields": {"m_GameObject": 9540, "m_LocalPosition": {"x": UI_AT["x"] + 130, "y": -90, "z": 0}},
    }
)
add(
    {
        "id": 9542,
        "class": "MonoBehaviour",
        "fields": {
            "m_GameObject": 9540,
            "m_Enabled": True,
            "m_Script": 9015,
            "atlasFrames": 9532,
            "atlasMaterial": 9502,
            "buttonSize": 40,
            "spacing": 48,
        },
    }
)
add({"id": 9400, "class": "Scene", "fields": {}})
add({"id": 9401, "class": "LightmapSettings", "fields": {}})
add({"id": 9402, "class": "RenderSettings", "fields": {"m_AmbientLight": {"r": 0.45, "g": 0.45, "b": 0.5, "a": 1}}})
json.dump(
    {"externals": ["sharedassets0.assets", "library/ziruz default resources"], "objects": objs},
    open(out + "level0.json", "w"),
    indent=None,
    separators=(", ", ": "),
)
