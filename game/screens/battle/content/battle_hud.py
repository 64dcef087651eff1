"""The battle HUD's nodes, written into a description by the generators that hold a battle.

One place for the HUD as the player sees it over a battle: the prefabs of the labels, HP bars and
arrows the UI root shows over the actors (`labels`), and under the UI camera (one unit a pixel,
240 units tall), the timer label, the notice display and the side panel the UI root wires; the
battle HUD with its pause button, pause menu and continue screen; the player's HUD (the HP and MP gauges,
the experience bar and level, the two potion buttons (a flask each) with their counts and cool-down overlays,
the combo digits, the fever gauge and effect, the low-HP overlay and the revive countdown); and
the touch pad in the lower left. make_battle_hud.py writes them over its own test scene,
game/data/stage/content/make_stages.py into every stage. Everything is drawn from the file's own
atlas (`atlas`) and the kit's sans font in it.
"""
import os

UI_LAYER = 11
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
SHADERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui-kit", "sprites", "shaders")
SHADER = os.path.join(SHADERS, "KitSprite.shader")
TINTED_SHADER = os.path.join(SHADERS, "KitSpriteTinted.shader")

# An arrow pointing up, as the fraction of its cell each point stands at.
ARROW = [[0.5, 1], [1, 0.45], [0.68, 0.45], [0.68, 0], [0.32, 0], [0.32, 0.45], [0, 0.45]]

# The classes of the HUD's behaviours; a file gives each its script id (`scripts`).
CLASSES = (
    "SpriteText",
    "UIButton",
    "PriceLabel",
    "UIMeterBar",
    "BattleHudController",
    "PausePopup",
    "ContinueScreen",
    "PlayerHudPanel",
    "TouchPadArea",
    "StateSprite",
)


class File:
    def __init__(self):
        self.objects = []

    def add(self, o):
        self.objects.append(o)
        return o["id"]

    def script(self, id_, cls):
        return self.add(
            {
                "id": id_,
                "class": "MonoScript",
                "fields": {
                    "m_Name": cls,
                    "m_ClassName": cls,
                    "m_Namespace": "",
                    "m_AssemblyName": "Assembly-CSharp.dll",
                },
            }
        )

    # A game object with its transform (id+1) and the components given as (class id, id, class,
    # fields) tuples; a quad's or a text's own component is the node's id + 4.
    def node(self, id_, name, position, layer, components=(), parent=None, active=True, rotation=None, tag=None):
        transform = {"m_GameObject": id_, "m_LocalPosition": dict(zip("xyz", position))}
        if rotation:
            transform["m_LocalRotation"] = dict(zip("xyzw", rotation))
        if parent is not None:
            transform["m_Father"] = parent + 1
        go = {
            "m_Component": [{"first": 4, "second": id_ + 1}],
            "m_Name": name,
            "m_Layer": layer,
            "m_IsActive": 1 if active else 0,
        }
        if tag is not None:
            go["m_Tag"] = tag
        self.add({"id": id_, "class": "GameObject", "fields": go})
        self.add({"id": id_ + 1, "class": "Transform", "fields": transform})
        for class_id, cid, cls, fields in components:
            go["m_Component"].append({"first": class_id, "second": cid})
            body = {"m_GameObject": id_}
            body.update(fields)
            o = {"id": cid, "class": cls, "fields": body}
            # The packer fills a sprite's frames from an atlas of its own file.
            if "atlasFrames" in body:
                o["atlasFrames"] = body.pop("atlasFrames")
            self.add(o)
        if parent is not None:
            for o in self.objects:
                if o["id"] == parent + 1:
                    o["fields"].setdefault("m_Children", []).append(id_ + 1)
        return id_


def ref(file_index, id_):
    return {"file": file_index, "id": id_}


def states(names, cells):
    return [
        {
            "name": n,
            "framePaths": [],
            "frameTextureIds": [c],
            "loopCycles": 0,
            "loopReverse": 0,
            "framerate": 0,
            "onAnimEnd": 0,
        }
        for n, c in zip(names, cells)
    ]


class Art:
    def __init__(self, base):
        self.shader, self.atlas, self.material, self.font = base, base + 1, base + 2, base + 3


art = None


# Each file draws from an atlas of its own (the packer fills a sprite's frames only from its own
# file's), made from this one description, with the kit's sans font in it; `art` is the file's.
def atlas(f, base, out):
    global art
    art = Art(base)
    f.add(
        {"id": art.shader, "class": "Shader", "text": os.path.relpath(SHADER, out), "fields": {"m_Name": "Kit/Sprite"}}
    )
    f.add(
        {
            "id": art.atlas,
            "class": "Texture2D",
            "atlas": {
                "width": 256,
                "padding": 1,
                "extrude": 1,
                "cells": [
                    {
                        "name": "panel",
                        "generate": "frame",
                        "width": 64,
                        "height": 32,
                        "cells": 3,
                        "colors": [[230, 190, 90, 255], [16, 24, 48, 255]],
                    },
                    {
                        "name": "key",
                        "generate": "frame",
                        "width": 32,
                        "height": 16,
                        "cells": 2,
                        "colors": [[240, 220, 150, 255], [60, 70, 110, 255]],
                    },
                    {
                        "name": "key-off",
                        "generate": "frame",
                        "width": 32,
                        "height": 16,
                        "cells": 2,
                        "colors": [[120, 120, 120, 255], [50, 50, 60, 255]],
                    },
                    {
                        "name": "bar-fill",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[220, 60, 50, 255], [220, 60, 50, 255]],
                    },
                    {
                        "name": "bar-back",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[30, 30, 30, 255], [30, 30, 30, 255]],
                    },
                    {
                        "name": "mp-fill",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[60, 110, 230, 255], [60, 110, 230, 255]],
                    },
                    {
                        "name": "exp-fill",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[240, 200, 60, 255], [240, 200, 60, 255]],
                    },
                    {
                        "name": "pause",
                        "generate": "stripes",
                        "width": 20,
                        "height": 20,
                        "cells": 5,
                        "colors": [[60, 70, 110, 255], [240, 220, 150, 255]],
                    },
                    # The arrows point up, as an indicator is drawn unturned, so that the turn
                    # towards the screen's edge shows which way the actor is: the enemy's orange,
                    # the ally's green.
                    {
                        "name": "arrow",
                        "generate": "polygon",
                        "width": 32,
                        "height": 32,
                        "cells": 4,
                        "colors": [[250, 120, 40, 0], [250, 120, 40, 255]],
                        "points": ARROW,
                    },
                    {
                        "name": "ally-arrow",
                        "generate": "polygon",
                        "width": 32,
                        "height": 32,
                        "cells": 4,
                        "colors": [[120, 235, 150, 0], [120, 235, 150, 255]],
                        "points": ARROW,
                    },
                    {
                        "name": "coin",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[250, 210, 40, 255], [250, 210, 40, 255]],
                    },
                    {
                        "name": "gem",
                        "generate": "disc",
                        "width": 16,
                        "height": 16,
                        "cells": 1,
                        "colors": [[190, 120, 255, 0], [190, 120, 255, 255]],
                    },
                    {
                        "name": "crystal",
                        "generate": "disc",
                        "width": 16,
                        "height": 16,
                        "cells": 1,
                        "colors": [[110, 230, 140, 0], [110, 230, 140, 255]],
                    },
                    {
                        "name": "potion-red",
                        "generate": "frame",
                        "width": 16,
                        "height": 16,
                        "cells": 2,
                        "colors": [[140, 20, 30, 255], [235, 60, 70, 255]],
                    },
                    {
                        "name": "potion-blue",
                        "generate": "frame",
                        "width": 16,
                        "height": 16,
                        "cells": 2,
                        "colors": [[30, 50, 150, 255], [80, 140, 245, 255]],
                    },
                    {
                        "name": "flask-neck",
                        "generate": "frame",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[150, 170, 185, 255], [220, 235, 240, 255]],
                    },
                    {
                        "name": "cork",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[160, 110, 60, 255], [160, 110, 60, 255]],
                    },
                    {
                        "name": "shade",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[0, 0, 0, 150], [0, 0, 0, 150]],
                    },
                    {
                        "name": "fever-fill",
                        "generate": "checker",
                        "width": 8,
                        "height": 8,
                        "cells": 1,
                        "colors": [[240, 110, 20, 255], [240, 110, 20, 255]],
                    },
                    {
                        "name": "fever-frame",
                        "generate": "frame",
                        "width": 32,
                        "height": 16,
                        "cells": 2,
                        "colors": [[255, 240, 120, 255], [30, 30, 30, 255]],
                    },
                    {
                        "name": "fever",
                        "generate": "frame",
                        "width": 32,
                        "height": 16,
                        "cells": 2,
                        "colors": [[255, 240, 120, 255], [240, 110, 20, 255]],
                    },
                    {
                        "name": "low-hp",
                        "generate": "frame",
                        "width": 32,
                        "height": 32,
                        "cells": 4,
                        "colors": [[200, 0, 0, 200], [0, 0, 0, 0]],
                    },
                    {
                        "name": "pad",
                        "generate": "disc",
                        "width": 32,
                        "height": 32,
                        "cells": 1,
                        "colors": [[0, 0, 0, 0], [200, 200, 220, 110]],
                    },
                    {
                        "name": "knob",
                        "generate": "disc",
                        "width": 16,
                        "height": 16,
                        "cells": 1,
                        "colors": [[0, 0, 0, 0], [240, 240, 250, 220]],
                    },
                ],
            },
            "fields": {"m_Name": "Battle HUD Atlas", "m_IsReadable": True},
        }
    )
    f.add(
        {
            "id": art.material,
            "class": "Material",
            "fields": {
                "m_Name": "Battle HUD Atlas",
                "m_Shader": art.shader,
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {
                                "m_Texture": art.atlas,
                                "m_Scale": {"x": 1, "y": 1},
                                "m_Offset": {"x": 0, "y": 0},
                            },
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [],
                },
            },
        }
    )
    f.add(
        {
            "id": art.font,
            "class": "TextAsset",
            "bmfont": {
                "face": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                "size": 16,
                "texture": art.atlas,
                "characters": [[32, 126]],
            },
            "fields": {"m_Name": "Battle HUD Sans"},
        }
    )
    return art


# The HUD's scripts from `first` on, by class.
def scripts(f, first, classes=CLASSES):
    return {cls: f.script(first + k, cls) for k, cls in enumerate(classes)}


BUTTON_STATES = ["Idle", "Hover", "Pressed", "Inactive"]
BUTTON_FIELDS = {"labelText": "", "fireOn": 3, "notifyTarget": 0, "notifyMethod": ""}


# A still picture of one cell: a control, since a control shows its first state as it starts.
def plate(cid, script, material, width, height, cell):
    return quad(cid, script, material, width, height, BUTTON_STATES, [cell] * 4, BUTTON_FIELDS)


def quad(cid, script, material, width, height, names, cells, extra=None):
    fields = {
        "m_Enabled": True,
        "m_Script": script,
        "plane": 0,
        "winding": 1,
        "anchorMode": 4,
        "color": WHITE,
        "width": width,
        "height": height,
        "states": states(names, cells),
        "atlasFrames": art.atlas,
    }
    fields.update(extra or {})
    return [
        (33, cid, "MeshFilter", {}),
        (23, cid + 1, "MeshRenderer", {"m_Enabled": True, "m_Materials": [material]}),
        (114, cid + 2, "MonoBehaviour", fields),
    ]


# A text in the atlas's font: the language's font replaces it where the game has a language. On
# the UI camera a text is pixel perfect, `size` times the font's pixels; in the world it stands
# `size` units tall.
def text(cid, script, material, value, size, colour=WHITE, extra=None, world=False):
    fields = {
        "m_Enabled": True,
        "m_Script": script,
        "fontAsset": art.font,
        "text": value,
        "anchor": 4,
        "alignment": 1,
        "pixelPerfect": 0 if world else 1,
        "characterSize": size,
        "characterSpacing": 1,
        "lineSpacing": 1.1,
        "color": colour,
        "multiline": 1,
        "maxWidth": 0,
        "parseColorTags": 1,
    }
    fields.update(extra or {})
    return [
        (33, cid, "MeshFilter", {}),
        (23, cid + 1, "MeshRenderer", {"m_Enabled": True, "m_Materials": [material]}),
        (114, cid + 2, "MonoBehaviour", fields),
    ]


def button(
    f,
    id_,
    name,
    position,
    parent,
    script,
    material,
    width,
    height,
    caption="",
    target=0,
    method="",
    cells=("key", "key", "key", "key-off"),
):
    f.node(
        id_,
        name,
        position,
        UI_LAYER,
        quad(
            id_ + 2,
            script,
            material,
            width,
            height,
            BUTTON_STATES,
            list(cells),
            {"labelText": caption, "fireOn": 3, "notifyTarget": target, "notifyMethod": method},
        ),
        parent=parent,
    )
    return id_ + 4


def price(f, id_, name, position, parent, scripts, material, button_script):
    text_script, price_script = scripts
    f.node(
        id_,
        name,
        position,
        UI_LAYER,
        [
            (
                114,
                id_ + 2,
                "MonoBehaviour",
                {"m_Enabled": True, "m_Script": price_script, "amountText": id_ + 14, "icon": id_ + 24, "autoPlace": 1},
            )
        ],
        parent=parent,
    )
    f.node(
        id_ + 10, name + " Amount", (0, 0, -0.1), UI_LAYER, text(id_ + 12, text_script, material, "", 1.0), parent=id_
    )
    # The icon's first three states draw the first, second and third currency.
    f.node(
        id_ + 20,
        "Icon",
        (-30, 0, -0.1),
        UI_LAYER,
        quad(
            id_ + 22, button_script, material, 16, 16, BUTTON_STATES, ["coin", "gem", "crystal", "coin"], BUTTON_FIELDS
        ),
        parent=id_,
    )
    return id_ + 2


# A meter of two cells, filled from the left.
def meter(f, id_, name, position, parent, script, width, height, fill):
    f.node(
        id_,
        name,
        position,
        UI_LAYER,
        quad(id_ + 2, script, art.material, width, height, ["Meter filled", "Meter remainder"], [fill, "bar-back"]),
        parent=parent,
    )
    return id_ + 4


# The prefabs of what the UI root shows over the actors, its ids counted from `base`: the
# world-space labels (damage numbers, gains, names, dropped items; a number stands 0.3 units tall
# and an HP bar is a unit wide, so that a crowd's labels do not hide the fight) and HP bars, and
# the arrows to actors off screen; the UI root's fields of them and their transforms' ids. `s`
# gives the scripts of the texts, buttons and meters. The labels that fade draw through a tinted
# material of the atlas, whose colour the root animates. A damage number's clip lifts and swells
# its "Rise" child, which the root copies onto the number as it plays.
NUMBER_RISE = 1.2


def labels(f, base, s, out):
    M, wired = art.material, {}
    tinted = base + 191
    f.add(
        {
            "id": base + 190,
            "class": "Shader",
            "text": os.path.relpath(TINTED_SHADER, out),
            "fields": {"m_Name": "Kit/Sprite Tinted"},
        }
    )
    f.add(
        {
            "id": tinted,
            "class": "Material",
            "fields": {
                "m_Name": "Battle Labels Tinted",
                "m_Shader": base + 190,
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {
                                "m_Texture": art.atlas,
                                "m_Scale": {"x": 1, "y": 1},
                                "m_Offset": {"x": 0, "y": 0},
                            },
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [{"first": {"name": "_Color"}, "second": WHITE}],
                },
            },
        }
    )
    for k, (field, name, material) in enumerate(
        (
            ("damageNumberPrefab", "Damage Number", tinted),
            ("popupLabelPrefab", "Popup Label", tinted),
            ("nameLabelPrefab", "Name Label", M),
            ("itemLabelPrefab", "Item Label", tinted),
        )
    ):
        id_ = base + 200 + 10 * k
        parts = text(id_ + 2, s["SpriteText"], material, "", 0.3, world=True)
        if field == "damageNumberPrefab":
            clip = f.add(
                {
                    "id": id_ + 8,
                    "class": "AnimationClip",
                    "clip": {
                        "name": "Damage Number Rise",
                        "wrapMode": 1,
                        "curves": [
                            {
                                "path": "Rise",
                                "class": "Transform",
                                "property": "m_LocalPosition",
                                "keys": [
                                    [0, [0, 0, 0], [0, 1.6, 0], [0, 1.6, 0]],
                                    [NUMBER_RISE, [0, 0.9, 0], [0, 0.2, 0], [0, 0.2, 0]],
                                ],
                            },
                            {
                                "path": "Rise",
                                "class": "Transform",
                                "property": "m_LocalScale",
                                "keys": [
                                    [0, [1, 1, 1], [0, 0, 0], [0, 0, 0]],
                                    [0.15, [1.4, 1.4, 1.4], [0, 0, 0], [0, 0, 0]],
                                    [0.4, [1, 1, 1], [0, 0, 0], [0, 0, 0]],
                                    [NUMBER_RISE, [1, 1, 1], [0, 0, 0], [0, 0, 0]],
                                ],
                            },
                        ],
                    },
                }
            )
            parts.append(
                (
                    111,
                    id_ + 5,
                    "Animation",
                    {"m_Enabled": True, "m_Animation": clip, "m_Animations": [clip], "m_PlayAutomatically": False},
                )
            )
        f.node(id_, name, (0, 0, 0), 0, parts)
        if field == "damageNumberPrefab":
            f.node(id_ + 6, "Rise", (0, 0, 0), 0, parent=id_)
        wired[field] = id_ + 1
    f.node(
        base + 240,
        "HP Bar",
        (0, 0, 0),
        0,
        quad(base + 242, s["UIMeterBar"], M, 1.0, 0.1, ["Meter filled", "Meter remainder"], ["bar-fill", "bar-back"]),
    )
    wired["hpBarPrefab"] = base + 241
    for k, (field, name, cell) in enumerate(
        (("enemyIndicatorPrefab", "Enemy Indicator", "arrow"), ("allyIndicatorPrefab", "Ally Indicator", "ally-arrow"))
    ):
        id_ = base + 250 + 10 * k
        # A sprite, not a control: an arrow at the screen's edge must not take the taps meant for
        # the buttons it lies over.
        f.node(id_, name, (0, 0, 0), UI_LAYER, quad(id_ + 2, s["StateSprite"], M, 32, 32, ["Idle"], [cell]))
        wired[field] = id_ + 1
    return wired


# The prefab of a passive object's hit-point gauge, at the top of the UI camera's screen (its
# transform's id): a meter filled from the left, its ids from `id_`.
def passive_gauge(f, id_, meter_script):
    meter(f, id_, "Passive Gauge", (0, 80, 10), None, meter_script, 120, 8, "bar-fill")
    for o in f.objects:
        if o["id"] == id_:
            o["fields"]["m_Layer"] = UI_LAYER
    return id_ + 1


# The prefab of a kill's time bonus, a small coin in the world that flies to the timer (its
# transform's id), its ids from `id_`; `s` gives the scripts of the buttons and the flyer.
def time_bonus(f, id_, s):
    f.node(
        id_,
        "Time Bonus",
        (0, 0, 0),
        0,
        plate(id_ + 2, s["UIButton"], art.material, 0.4, 0.4, "coin")
        + [(114, id_ + 5, "MonoBehaviour", {"m_Enabled": True, "m_Script": s["HudFlyer"]})],
    )
    return id_ + 1


# Where the player's HUD starts among the HUD's ids: a stage puts its skill buttons under it.
PLAYER_HUD = 600


# The HUD's nodes under the UI camera `camera` (a node of the file, its transform the id + 1), its
# ids counted from `base`; the ids of the parts the UI root wires.
def nodes(f, base, camera, s):
    M, T, B = art.material, s["SpriteText"], s["UIButton"]
    # Children of the UI camera stand 10 in front of it. An object's own flag says whether it is
    # active, so the children of one that starts inactive start inactive too.
    f.node(base + 130, "Timer", (0, 100, 10), UI_LAYER, text(base + 132, T, M, "", 1.5), parent=camera)
    f.node(base + 140, "Notice", (0, 72, 10), UI_LAYER, text(base + 142, T, M, "", 1.0), parent=camera)
    # The fight's numbers and names rise where a notice shows: a dark band behind it, which the UI
    # root fits to each notice, keeps it readable; a sprite and not a control, so that taps on the
    # ground go through it.
    f.node(
        base + 145,
        "Notice Band",
        (0, 0, 0.1),
        UI_LAYER,
        quad(base + 147, s["StateSprite"], M, 310, 20, ["Idle"], ["shade"]),
        parent=base + 140,
    )
    f.node(base + 150, "Side Panel", (0, 0, 10), UI_LAYER, parent=camera)

    # The battle HUD and the two screens it holds: the pause menu (its object named as the continue
    # screen finds it) and the continue screen, each hiding itself as it wakes.
    hud, pause, cont = base + 200, base + 300, base + 400
    f.node(
        hud,
        "Battle HUD",
        (0, 0, 10),
        UI_LAYER,
        [
            (
                114,
                hud + 2,
                "MonoBehaviour",
                {"m_Enabled": True, "m_Script": s["BattleHudController"], "continueScreen": cont + 5},
            )
        ],
        parent=camera,
    )
    f.node(
        pause,
        "PausePopup",
        (0, 0, -1),
        UI_LAYER,
        [
            (
                114,
                pause + 5,
                "MonoBehaviour",
                {
                    "m_Enabled": True,
                    "m_Script": s["PausePopup"],
                    "quitButton": pause + 14,
                    "closeButton": pause + 24,
                    "optionButton": pause + 34,
                },
            )
        ],
        parent=hud,
    )
    f.node(pause + 50, "Back", (0, 0, 0.1), UI_LAYER, plate(pause + 52, B, M, 200, 150, "panel"), parent=pause)
    # The pause button, top right, opens and closes it: its two bars say so in any language.
    button(
        f,
        hud + 10,
        "Pause",
        (140, 105, 0),
        hud,
        B,
        M,
        20,
        20,
        target=pause + 5,
        method="Open",
        cells=("pause", "pause", "pause", "key-off"),
    )
    for i, (name, handler) in enumerate(
        (("Quit", "OnQuitButton"), ("Close", "OnCloseButton"), ("Option", "OnOptionButton"))
    ):
        button(
            f,
            pause + 10 * (i + 1),
            name,
            (0, 40 - 40 * i, -0.1),
            pause,
            B,
            M,
            160,
            30,
            target=pause + 5,
            method=handler,
        )
    f.node(
        cont,
        "Continue Screen",
        (0, 0, -1),
        UI_LAYER,
        plate(cont + 2, B, M, 280, 200, "panel")
        + [
            (
                114,
                cont + 5,
                "MonoBehaviour",
                {
                    "m_Enabled": True,
                    "m_Script": s["ContinueScreen"],
                    "titleText": cont + 14,
                    "continueButton": cont + 24,
                    "captionButton": cont + 34,
                    "itemRowTemplate": cont + 44,
                    "itemsCaption": cont + 54,
                    "noteText": cont + 64,
                    "tipText": cont + 74,
                    "priceLabel": cont + 82,
                    "giveUpButton": cont + 114,
                },
            )
        ],
        parent=hud,
    )
    f.node(cont + 10, "Title", (0, 76, -0.1), UI_LAYER, text(cont + 12, T, M, "", 1.2), parent=cont)
    # Continue (its price above it) and retry along the bottom; give up in the top corner away from
    # them and from the battle's controls, whose attack button lies under the bottom right.
    for id_, name, place, handler in (
        (cont + 20, "Continue", (-92, -80), "OnContinueButton"),
        (cont + 30, "Retry", (0, -80), "OnRetryButton"),
        (cont + 110, "Give Up", (-92, 80), "OnGiveUpButton"),
    ):
        button(f, id_, name, place + (-0.1,), cont, B, M, 84, 28, target=cont + 5, method=handler)
    f.node(cont + 40, "Item Row", (0, 10, -0.1), UI_LAYER, plate(cont + 42, B, M, 60, 40, "key"), parent=cont)
    f.node(cont + 50, "Items Caption", (0, 45, -0.1), UI_LAYER, text(cont + 52, T, M, "", 1.0), parent=cont)
    f.node(cont + 60, "Note", (0, 62, -0.1), UI_LAYER, text(cont + 62, T, M, "", 1.0), parent=cont)
    f.node(
        cont + 70, "Tip", (0, -28, -0.1), UI_LAYER, text(cont + 72, T, M, "", 0.5, extra={"maxWidth": 260}), parent=cont
    )
    price(f, cont + 80, "Price", (-92, -57, -0.2), cont, (T, s["PriceLabel"]), M, B)

    player_hud(f, base + PLAYER_HUD, camera, s)
    touch_pad(f, base + 900, camera, s)
    return {
        "timerLabel": base + 134,
        "noticeDisplay": base + 144,
        "noticeBand": base + 149,
        "sidePanel": base + 151,
        "hudGroups": [hud, base + PLAYER_HUD],
    }


# The player's HUD, laid out inside 320 x 240 round the camera's centre: the gauges and level top
# left, the experience bar along the bottom, the potions above the skill buttons bottom right
# (which the actors' skill strip makes), the combo and fever on the right, the countdown in the
# middle and the low-HP overlay over all of it, behind the controls.
def player_hud(f, p, camera, s):
    M, T, B, meter_script = art.material, s["SpriteText"], s["UIButton"], s["UIMeterBar"]
    potions, combo = p + 100, p + 200
    f.node(
        p,
        "Player HUD",
        (0, 0, 10),
        UI_LAYER,
        [
            (
                114,
                p + 2,
                "MonoBehaviour",
                {
                    "m_Enabled": True,
                    "m_Script": s["PlayerHudPanel"],
                    "hpGauge": p + 14,
                    "mpGauge": p + 24,
                    "expBar": p + 34,
                    "levelLabel": p + 44,
                    "potionGroup": potions,
                    "potionButtons": [potions + 14, potions + 44],
                    "potionCounts": [potions + 24, potions + 54],
                    "potionCooldowns": [potions + 30, potions + 60],
                    "potionCooldownTexts": [potions + 39, potions + 69],
                    "comboCounter": combo,
                    "comboDigits": [combo + 14, combo + 24, combo + 34],
                    "feverGauge": p + 64,
                    "feverEffect": p + 70,
                    "feverText": p + 84,
                    "feverCaption": "FEVER",
                    "lowHpOverlay": p + 94,
                    "reviveLabel": p + 54,
                    "hubReviveLabel": p + 244,
                    "revivePanel": p + 250,
                },
            )
        ],
        parent=camera,
    )
    meter(f, p + 10, "HP Gauge", (-95, 105, 0), p, meter_script, 100, 10, "bar-fill")
    meter(f, p + 20, "MP Gauge", (-95, 93, 0), p, meter_script, 100, 6, "mp-fill")
    meter(f, p + 30, "Exp Bar", (0, -116, 0), p, meter_script, 300, 4, "exp-fill")
    f.node(
        p + 40,
        "Level",
        (-155, 100, 0),
        UI_LAYER,
        text(p + 42, T, M, "1", 1.0, extra={"anchor": 3, "alignment": 0}),
        parent=p,
    )
    f.node(p + 50, "Revive Countdown", (0, 20, 0), UI_LAYER, text(p + 52, T, M, "", 1.2), parent=p, active=False)
    # Play mode 4's hub: its own countdown, and the panel the revival's controls stand on.
    f.node(p + 240, "Hub Revive Countdown", (0, -10, 0), UI_LAYER, text(p + 242, T, M, "", 1.2), parent=p, active=False)
    f.node(
        p + 250,
        "Revive Panel",
        (0, 0, 0.2),
        UI_LAYER,
        quad(p + 252, s["StateSprite"], M, 200, 60, ["Idle"], ["shade"]),
        parent=p,
        active=False,
    )
    # The way to fever: the count's share of its threshold, inside a frame of the effect's colours.
    meter(f, p + 60, "Fever Gauge", (120, 40, 0), p, meter_script, 60, 10, "fever-fill")
    frame = quad(p + 67, s["StateSprite"], M, 64, 14, ["Idle"], ["fever-frame"])
    f.node(p + 65, "Fever Frame", (0, 0, 0.05), UI_LAYER, frame, parent=p + 60)
    f.node(p + 70, "Fever Effect", (120, 40, 0), UI_LAYER, plate(p + 72, B, M, 64, 20, "fever"), parent=p, active=False)
    f.node(p + 80, "Fever Text", (0, 0, -0.1), UI_LAYER, text(p + 82, T, M, "FEVER", 0.8), parent=p + 70, active=False)
    f.node(
        p + 90, "Low HP Overlay", (0, 0, 0.5), UI_LAYER, plate(p + 92, B, M, 360, 240, "low-hp"), parent=p, active=False
    )

    f.node(potions, "Potions", (0, 0, 0), UI_LAYER, parent=p)
    for k, (x, cell, method) in enumerate(
        ((130, "potion-red", "OnFirstPotion"), (88, "potion-blue", "OnSecondPotion"))
    ):
        id_ = potions + 10 + 30 * k
        f.node(
            id_,
            "Potion %d" % (k + 1),
            (x, -48, 0),
            UI_LAYER,
            quad(
                id_ + 2,
                B,
                M,
                36,
                36,
                BUTTON_STATES,
                ["key"] * 4,
                {"labelText": "", "fireOn": 3, "notifyTarget": p + 2, "notifyMethod": method},
            ),
            parent=potions,
        )
        flask(f, potions + 70 + 15 * k, id_, s["StateSprite"], cell)
        # In the key's corner, clear of the flask, where the key's dark middle carries it.
        f.node(id_ + 10, "Count", (8, -9, -0.2), UI_LAYER, text(id_ + 12, T, M, "0", 0.8), parent=id_)
        # The shade lies over the button and takes its taps: it hands them on, so that a potion
        # still cooling answers with its notice.
        f.node(
            id_ + 20,
            "Cool Down",
            (0, 0, -0.1),
            UI_LAYER,
            quad(
                id_ + 22,
                B,
                M,
                36,
                36,
                BUTTON_STATES,
                ["shade"] * 4,
                {"labelText": "", "fireOn": 3, "notifyTarget": p + 2, "notifyMethod": method},
            ),
            parent=id_,
            active=False,
        )
        f.node(
            id_ + 25, "Seconds", (0, 0, -0.1), UI_LAYER, text(id_ + 27, T, M, "", 1.0), parent=id_ + 20, active=False
        )
    f.node(combo, "Combo", (120, 20, 0), UI_LAYER, parent=p, active=False)
    for k, name in enumerate(("Units", "Tens", "Hundreds")):
        f.node(
            combo + 10 * (k + 1),
            name,
            (12 - 12 * k, 0, 0),
            UI_LAYER,
            text(combo + 10 * (k + 1) + 2, T, M, "0", 1.5),
            parent=combo,
            active=False,
        )


# A flask of the potion's colour on its button, left of the count: body, neck and cork, sprites
# and not controls, so that the button takes the taps; ids from `id_`, five a part.
def flask(f, id_, button, sprite_script, body):
    for k, (name, at, size, cell) in enumerate(
        (
            ("Flask", (-9, -3), (12, 12), body),
            ("Neck", (-9, 6), (5, 6), "flask-neck"),
            ("Cork", (-9, 10.5), (8, 3), "cork"),
        )
    ):
        part = id_ + 5 * k
        f.node(
            part,
            name,
            at + (-0.05,),
            UI_LAYER,
            quad(part + 2, sprite_script, art.material, size[0], size[1], ["Idle"], [cell]),
            parent=button,
        )


# The touch pad: its base and knob, hidden until a finger lands in the lower left of the screen
# (the pad's area, a fraction of the screen's width and height), where the character's controller
# moves it to the finger.
def touch_pad(f, p, camera, s):
    f.node(
        p,
        "TouchPad",
        (-110, -60, 1),
        UI_LAYER,
        plate(p + 2, s["UIButton"], art.material, 64, 64, "pad")
        + [
            (
                114,
                p + 5,
                "MonoBehaviour",
                {
                    "m_Enabled": True,
                    "m_Script": s["TouchPadArea"],
                    "knob": p + 11,
                    "areaWidth": 0.45,
                    "areaHeight": 0.6,
                },
            )
        ],
        parent=camera,
    )
    f.node(p + 10, "Knob", (0, 0, -0.1), UI_LAYER, plate(p + 12, s["UIButton"], art.material, 28, 28, "knob"), parent=p)


# The team battle's status panel, a prefab the network battle puts 10 in front of the UI camera,
# its ids from `id_`: the side banner behind both scores (a texture of the two teams' colours as
# the room shows them, red and blue, of which the panel's material shows the local side's half),
# the first and second team's scores on either side of the status number under the timer, and the
# feed along the left edge. `s` gives
# the scripts of the texts and of the panel's two behaviours. The transform's id is returned.
def status_panel(f, id_, s):
    M, T = art.material, s["SpriteText"]
    texture, material, mesh = id_ + 90, id_ + 91, id_ + 92
    f.add(
        {
            "id": texture,
            "class": "Texture2D",
            "texture": {
                "generate": "stripes",
                "width": 16,
                "height": 4,
                "cells": 2,
                "format": "RGBA32",
                "colors": [[200, 60, 50, 170], [50, 90, 200, 170]],
                "mipmaps": False,
            },
            "fields": {"m_Name": "Side Banner"},
        }
    )
    f.add(
        {
            "id": material,
            "class": "Material",
            "fields": {
                "m_Name": "Side Banner",
                "m_Shader": art.shader,
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {
                                "m_Texture": texture,
                                "m_Scale": {"x": 0.5, "y": 1},
                                "m_Offset": {"x": 0, "y": 0},
                            },
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [],
                },
            },
        }
    )
    w, h = 70, 9
    f.add(
        {
            "id": mesh,
            "class": "Mesh",
            "mesh": {
                "name": "Side Banner",
                "vertices": [[-w, -h, 0], [w, -h, 0], [w, h, 0], [-w, h, 0]],
                "uv": [[0.02, 0], [0.98, 0], [0.98, 1], [0.02, 1]],
                "colors": [[255] * 4] * 4,
                "subMeshes": [{"triangles": [0, 2, 1, 0, 3, 2]}],
            },
        }
    )
    f.node(
        id_,
        "Battle Status",
        (0, 0, 0),
        UI_LAYER,
        [
            (114, id_ + 2, "MonoBehaviour", {"m_Enabled": True, "m_Script": s["BattleStatusController"]}),
            (
                114,
                id_ + 3,
                "MonoBehaviour",
                {
                    "m_Enabled": True,
                    "m_Script": s["BattleStatusView"],
                    "firstScoreLabel": id_ + 24,
                    "secondScoreLabel": id_ + 34,
                    "statusLabel": id_ + 44,
                    "feedLabel": id_ + 54,
                    "sideBanner": id_ + 13,
                },
            ),
        ],
    )
    f.node(
        id_ + 10,
        "Side Banner",
        (0, 82, 0.1),
        UI_LAYER,
        [
            (33, id_ + 12, "MeshFilter", {"m_Mesh": mesh}),
            (23, id_ + 13, "MeshRenderer", {"m_Enabled": True, "m_Materials": [material]}),
        ],
        parent=id_,
    )
    f.node(id_ + 20, "First Score", (-40, 82, 0), UI_LAYER, text(id_ + 22, T, M, "0", 1.0), parent=id_)
    f.node(id_ + 30, "Second Score", (40, 82, 0), UI_LAYER, text(id_ + 32, T, M, "0", 1.0), parent=id_)
    f.node(id_ + 40, "Status", (0, 82, 0), UI_LAYER, text(id_ + 42, T, M, "0", 0.7), parent=id_)
    f.node(
        id_ + 50,
        "Feed",
        (-155, 55, 0),
        UI_LAYER,
        text(id_ + 52, T, M, "", 0.7, extra={"anchor": 0, "alignment": 0}),
        parent=id_,
    )
    return id_ + 1
