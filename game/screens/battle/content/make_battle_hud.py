#!/usr/bin/env python3
"""Writes the battle HUD's descriptions (hud/ beside this script).

The HUD of a battle as the player sees it over the stage: the UI camera (one unit a pixel on a
320 x 240 screen) with its UI manager and the UI root, whose timer label, notice display and side
panel are wired, and whose pools draw on the label prefabs (damage numbers, gains, names, dropped
items, HP bars) and the arrow prefabs of the shared assets; the battle HUD with its pause menu and
its continue screen; a main camera over the stage; and, in the resources, the floor result panel
the tower's goal zone opens ("UI/FloorResultPanel"). Everything is drawn from one atlas and the
kit's sans font.

    make_battle_hud.py
"""
import json
import math
import os

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hud")
SHARED = 1  # the shared assets' file index in mainData
UI_LAYER = 11
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}


def save(name, description):
    with open(os.path.join(out, name), "w") as f:
        json.dump(description, f, indent=None, separators=(", ", ": "))
        f.write("\n")


class File:
    def __init__(self):
        self.objects = []

    def add(self, o):
        self.objects.append(o)
        return o["id"]

    def script(self, id_, cls):
        return self.add({"id": id_, "class": "MonoScript",
                         "fields": {"m_Name": cls, "m_ClassName": cls, "m_Namespace": "", "m_AssemblyName": "Assembly-CSharp.dll"}})

    # A game object with its transform (id+1) and the components given as (class id, id, class,
    # fields) tuples; a quad's or a text's own component is the node's id + 4.
    def node(self, id_, name, position, layer, components=(), parent=None, active=True, rotation=None, tag=None):
        transform = {"m_GameObject": id_, "m_LocalPosition": dict(zip("xyz", position))}
        if rotation:
            transform["m_LocalRotation"] = dict(zip("xyzw", rotation))
        if parent is not None:
            transform["m_Father"] = parent + 1
        go = {"m_Component": [{"first": 4, "second": id_ + 1}], "m_Name": name, "m_Layer": layer, "m_IsActive": 1 if active else 0}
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
    return [{"name": n, "framePaths": [], "frameTextureIds": [c], "loopCycles": 0, "loopReverse": 0, "framerate": 0, "onAnimEnd": 0}
            for n, c in zip(names, cells)]


BUTTON_STATES = ["Idle", "Hover", "Pressed", "Inactive"]
BUTTON_FIELDS = {"labelText": "", "fireOn": 3, "notifyTarget": 0, "notifyMethod": ""}


# A still picture of one cell: a control, since a control shows its first state as it starts.
def plate(cid, script, material, width, height, cell):
    return quad(cid, script, material, width, height, BUTTON_STATES, [cell] * 4, BUTTON_FIELDS)


def quad(cid, script, material, width, height, names, cells, extra=None):
    fields = {"m_Enabled": True, "m_Script": script, "plane": 0, "winding": 1, "anchorMode": 4, "color": WHITE,
              "width": width, "height": height, "states": states(names, cells), "atlasFrames": art.atlas}
    fields.update(extra or {})
    return [(33, cid, "MeshFilter", {}), (23, cid + 1, "MeshRenderer", {"m_Enabled": True, "m_Materials": [material]}),
            (114, cid + 2, "MonoBehaviour", fields)]


# A text in the atlas's font: the language's font replaces it where the game has a language. On
# the UI camera a text is pixel perfect, `size` times the font's pixels; in the world it stands
# `size` units tall.
def text(cid, script, material, value, size, colour=WHITE, extra=None, world=False):
    font = art.font
    fields = {"m_Enabled": True, "m_Script": script, "fontAsset": font, "text": value, "anchor": 4, "alignment": 1,
              "pixelPerfect": 0 if world else 1, "characterSize": size, "characterSpacing": 1, "lineSpacing": 1.1, "color": colour, "multiline": 1, "maxWidth": 0,
              "parseColorTags": 1}
    fields.update(extra or {})
    return [(33, cid, "MeshFilter", {}), (23, cid + 1, "MeshRenderer", {"m_Enabled": True, "m_Materials": [material]}),
            (114, cid + 2, "MonoBehaviour", fields)]


# ---- sharedassets0: the atlas with its font, the label and arrow prefabs, the floor result panel
shared = File()
class Art:
    def __init__(self, base):
        self.shader, self.atlas, self.material, self.font = base, base + 1, base + 2, base + 3


# Each file draws from an atlas of its own (the packer fills a sprite's frames only from its own
# file's), made from this one description, with the kit's sans font in it; `art` is the file's.
def atlas(f, base, shader_path):
    global art
    art = Art(base)
    SHADER, ATLAS, MATERIAL, FONT = art.shader, art.atlas, art.material, art.font
    f.add({"id": SHADER, "class": "Shader", "text": shader_path, "fields": {"m_Name": "Kit/Sprite"}})
    f.add({"id": ATLAS, "class": "Texture2D", "atlas": {"width": 256, "padding": 1, "extrude": 1, "cells": [
        {"name": "panel", "generate": "frame", "width": 64, "height": 32, "cells": 3, "colors": [[230, 190, 90, 255], [16, 24, 48, 220]]},
        {"name": "key", "generate": "frame", "width": 32, "height": 16, "cells": 2, "colors": [[240, 220, 150, 255], [60, 70, 110, 255]]},
        {"name": "key-off", "generate": "frame", "width": 32, "height": 16, "cells": 2, "colors": [[120, 120, 120, 255], [50, 50, 60, 255]]},
        {"name": "bar-fill", "generate": "checker", "width": 8, "height": 8, "cells": 1, "colors": [[220, 60, 50, 255], [220, 60, 50, 255]]},
        {"name": "bar-back", "generate": "checker", "width": 8, "height": 8, "cells": 1, "colors": [[30, 30, 30, 255], [30, 30, 30, 255]]},
        {"name": "arrow", "generate": "frame", "width": 16, "height": 16, "cells": 2, "colors": [[250, 90, 60, 255], [250, 200, 60, 255]]},
        {"name": "coin", "generate": "checker", "width": 8, "height": 8, "cells": 1, "colors": [[250, 210, 40, 255], [250, 210, 40, 255]]},
    ]}, "fields": {"m_Name": "Battle HUD Atlas", "m_IsReadable": True}})
    f.add({"id": MATERIAL, "class": "Material", "fields": {"m_Name": "Battle HUD Atlas", "m_Shader": SHADER, "m_SavedProperties": {
        "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {"m_Texture": ATLAS, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
        "m_Floats": [], "m_Colors": []}}})
    f.add({"id": FONT, "class": "TextAsset", "bmfont": {"face": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 16, "texture": ATLAS,
                                                         "characters": [[32, 126]]}, "fields": {"m_Name": "Battle HUD Sans"}})


SHADER_PATH = "../../../../ui-kit/sprites/shaders/KitSprite.shader"
atlas(shared, 10, SHADER_PATH)
MATERIAL = art.material
S_TEXT, S_BUTTON, S_PRICE, S_FLOOR, S_METER = (shared.script(20, "SpriteText"), shared.script(21, "UIButton"), shared.script(23, "PriceLabel"),
                                              shared.script(24, "FloorResultPanel"), shared.script(25, "UIMeterBar"))

# World-space labels: a number stands 0.7 units tall over its actor.
WORLD_TEXT = 0.7
DAMAGE_NUMBER, POPUP_LABEL, NAME_LABEL, ITEM_LABEL, HP_BAR = 200, 210, 220, 230, 240
for id_, name in ((DAMAGE_NUMBER, "Damage Number"), (POPUP_LABEL, "Popup Label"), (NAME_LABEL, "Name Label"), (ITEM_LABEL, "Item Label")):
    shared.node(id_, name, (0, 0, 0), 0, text(id_ + 2, S_TEXT, MATERIAL, "", WORLD_TEXT, world=True))
shared.node(HP_BAR, "HP Bar", (0, 0, 0), 0, quad(HP_BAR + 2, S_METER, MATERIAL, 1.6, 0.16, ["Meter filled", "Meter remainder"],
                                                 ["bar-fill", "bar-back"]))
ENEMY_ARROW, ALLY_ARROW = 250, 260
for id_, name in ((ENEMY_ARROW, "Enemy Indicator"), (ALLY_ARROW, "Ally Indicator")):
    shared.node(id_, name, (0, 0, 0), UI_LAYER, plate(id_ + 2, S_BUTTON, MATERIAL, 32, 32, "arrow"))


def button(f, id_, name, position, parent, script, material, width, height, caption=""):
    f.node(id_, name, position, UI_LAYER, quad(id_ + 2, script, material, width, height, BUTTON_STATES, ["key", "key", "key", "key-off"],
                                               {"labelText": caption, "fireOn": 3, "notifyTarget": 0, "notifyMethod": ""}), parent=parent)
    return id_ + 4


def price(f, id_, name, position, parent, scripts, material, button_script):
    text_script, price_script = scripts
    f.node(id_, name, position, UI_LAYER, [(114, id_ + 2, "MonoBehaviour", {"m_Enabled": True, "m_Script": price_script,
                                                                              "amountText": id_ + 14, "icon": id_ + 24, "autoPlace": 1})], parent=parent)
    f.node(id_ + 10, name + " Amount", (0, 0, -0.1), UI_LAYER, text(id_ + 12, text_script, material, "", 1.0), parent=id_)
    f.node(id_ + 20, "Icon", (-30, 0, -0.1), UI_LAYER, plate(id_ + 22, button_script, material, 16, 16, "coin"), parent=id_)
    return id_ + 2


# The floor result panel: its title, the time left, a fixed line, the two rewards and the two ways on.
FLOOR = 300
shared.node(FLOOR, "Floor Result Panel", (0, 0, 0), UI_LAYER, plate(FLOOR + 2, S_BUTTON, MATERIAL, 280, 200, "panel") +
            [(114, FLOOR + 5, "MonoBehaviour", {"m_Enabled": True, "m_Script": S_FLOOR, "titleLabel": FLOOR + 14, "nextButton": FLOOR + 24,
                                                 "exitButton": FLOOR + 34, "timeText": FLOOR + 44, "infoText": FLOOR + 54,
                                                 "rewardLabel": FLOOR + 62, "bonusLabel": FLOOR + 162})])
button(shared, FLOOR + 10, "Title", (0, 75, -0.1), FLOOR, S_BUTTON, MATERIAL, 240, 28)
button(shared, FLOOR + 20, "Next", (-65, -75, -0.1), FLOOR, S_BUTTON, MATERIAL, 120, 28)
button(shared, FLOOR + 30, "Exit", (65, -75, -0.1), FLOOR, S_BUTTON, MATERIAL, 120, 28)
shared.node(FLOOR + 40, "Time", (0, 40, -0.1), UI_LAYER, text(FLOOR + 42, S_TEXT, MATERIAL, "", 1.0), parent=FLOOR)
shared.node(FLOOR + 50, "Info", (0, 15, -0.1), UI_LAYER, text(FLOOR + 52, S_TEXT, MATERIAL, "", 1.0), parent=FLOOR)
price(shared, FLOOR + 60, "Reward", (0, -15, -0.1), FLOOR, (S_TEXT, S_PRICE), MATERIAL, S_BUTTON)
price(shared, FLOOR + 160, "Bonus", (0, -40, -0.1), FLOOR, (S_TEXT, S_PRICE), MATERIAL, S_BUTTON)
save("sharedassets0.json", {"objects": shared.objects})

# ---- mainData: the managers, the resources and the HUD's scene
main = File()
main.objects += [
    {"id": 1, "class": "PlayerSettings", "fields": {"productName": "Morvask", "companyName": "Ziruz"}},
    {"id": 2, "class": "InputManager", "fields": {}},
    {"id": 3, "class": "TagManager", "fields": {}},
    {"id": 4, "class": "AudioManager", "fields": {}},
    {"id": 5, "class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [{"first": ref(0, 60), "second": "Kit/Sprite"}]}}},
    {"id": 6, "class": "MonoManager", "fields": {"m_Scripts": [], "m_AssemblyNames": [
        "VarurIzorov.dll", "", "Assembly-CSharp-firstpass.dll", "Assembly-CSharp.dll", "BattleHudPictureTests.dll"]}},
    {"id": 7, "class": "RenderManager", "fields": {}},
    {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.33333334, "m_TimeScale": 1}},
    {"id": 10, "class": "DelayedCallManager", "fields": {}},
    {"id": 11, "class": "PhysicsManager", "fields": {"m_Gravity": {"x": 0, "y": -9.81, "z": 0}, "m_BounceThreshold": 2, "m_SleepVelocity": 0.15,
                                                     "m_SleepAngularVelocity": 0.14, "m_MaxAngularVelocity": 7, "m_MinPenetrationForPenalty": 0.01}},
    {"id": 12, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/BattleHud.ziruz"], "m_Version": "3.5.7f6"}},
    {"id": 13, "class": "NotificationManager", "fields": {}},
    {"id": 14, "class": "QualitySettings", "fields": {"m_CurrentQuality": 0, "m_QualitySettings": [{"name": "Fast", "pixelLightCount": 1}]}},
    {"id": 15, "class": "ResourceManager", "fields": {"m_Container": [{"first": "ui/floorresultpanel", "second": ref(SHARED, FLOOR)}]}},
    {"id": 16, "class": "RenderSettings", "fields": {}},
    {"id": 17, "class": "LightmapSettings", "fields": {"m_LightmapsMode": 1}},
]
atlas(main, 60, SHADER_PATH)
M = art.material
M_MANAGER, M_ROOT, M_HUD, M_PAUSE, M_CONTINUE, M_TEXT, M_BUTTON, M_PRICE = (
    main.script(40, "UIManager"), main.script(41, "UIRootController"), main.script(42, "BattleHudController"), main.script(43, "PausePopup"),
    main.script(44, "ContinueScreen"), main.script(45, "SpriteText"), main.script(46, "UIButton"), main.script(48, "PriceLabel"))


def pitch(deg):
    h = math.radians(deg) / 2
    return [round(math.sin(h), 7), 0, 0, round(math.cos(h), 7)]


# The stage's camera, a little above and behind the origin, looking down on it; everything but the UI.
main.node(100, "Main Camera", (0, 4, -9), 0, [(20, 102, "Camera", {
    "m_Enabled": True, "m_ClearFlags": 2, "m_BackGroundColor": {"r": 0.18, "g": 0.22, "b": 0.2, "a": 1}, "near clip plane": 0.3,
    "far clip plane": 200, "m_Depth": 0, "m_CullingMask": 0xffffffff & ~(1 << UI_LAYER), "field of view": 50})],
    rotation=pitch(18), tag=5)

UI_CAMERA, ROOT = 110, 115
main.node(UI_CAMERA, "UI Camera", (0, 0, -10), UI_LAYER, [
    (20, 112, "Camera", {"m_Enabled": True, "m_ClearFlags": 3, "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1}, "near clip plane": 0.3,
                         "far clip plane": 100, "m_Depth": 1, "m_CullingMask": 1 << UI_LAYER, "orthographic": True, "orthographic size": 120}),
    (114, ROOT, "MonoBehaviour", {"m_Enabled": True, "m_Script": M_ROOT, "timerLabel": 134, "noticeDisplay": 144, "sidePanel": 151,
                                  "damageNumberPrefab": ref(SHARED, DAMAGE_NUMBER + 1), "popupLabelPrefab": ref(SHARED, POPUP_LABEL + 1),
                                  "nameLabelPrefab": ref(SHARED, NAME_LABEL + 1), "itemLabelPrefab": ref(SHARED, ITEM_LABEL + 1),
                                  "hpBarPrefab": ref(SHARED, HP_BAR + 1), "enemyIndicatorPrefab": ref(SHARED, ENEMY_ARROW + 1),
                                  "allyIndicatorPrefab": ref(SHARED, ALLY_ARROW + 1), "allyIndicatorColor": WHITE, "showFps": 0})])
main.node(120, "UI Manager", (0, 0, 0), UI_LAYER, [(114, 122, "MonoBehaviour", {
    "m_Enabled": True, "m_Script": M_MANAGER, "cameraSlots": [{"slotCamera": 112, "slotPickLayers": 1 << UI_LAYER, "slotPickDistance": 1000}],
    "fallbackFontDefinition": art.font, "fallbackFontMaterial": M, "beamButtonName": "", "pointerSource": 2, "tapSlop": 8.0})])
# Children of the UI camera stand 10 in front of it, at the stage's z of 0.
main.node(130, "Timer", (0, 100, 10), UI_LAYER, text(130 + 2, M_TEXT, M, "", 1.5), parent=UI_CAMERA)
main.node(140, "Notice", (0, 72, 10), UI_LAYER, text(140 + 2, M_TEXT, M, "", 1.0), parent=UI_CAMERA)
main.node(150, "Side Panel", (0, 0, 10), UI_LAYER, parent=UI_CAMERA)

# The battle HUD and the two screens it holds: the pause menu (its object named as the continue
# screen finds it) and the continue screen, each hiding itself as it wakes.
HUD, PAUSE, CONTINUE = 200, 300, 400
main.node(HUD, "Battle HUD", (0, 0, 10), UI_LAYER, [(114, HUD + 2, "MonoBehaviour", {"m_Enabled": True, "m_Script": M_HUD})], parent=UI_CAMERA)
main.node(PAUSE, "PausePopup", (0, 0, -1), UI_LAYER, [(114, PAUSE + 5, "MonoBehaviour", {
    "m_Enabled": True, "m_Script": M_PAUSE, "quitButton": PAUSE + 14, "closeButton": PAUSE + 24, "optionButton": PAUSE + 34})], parent=HUD)
main.node(PAUSE + 50, "Back", (0, 0, 0.1), UI_LAYER, plate(PAUSE + 52, M_BUTTON, M, 200, 150, "panel"), parent=PAUSE)
for i, (name, handler) in enumerate((("Quit", "OnQuitButton"), ("Close", "OnCloseButton"), ("Option", "OnOptionButton"))):
    id_ = PAUSE + 10 * (i + 1)
    main.node(id_, name, (0, 40 - 40 * i, -0.1), UI_LAYER, quad(id_ + 2, M_BUTTON, M, 160, 30, BUTTON_STATES, ["key", "key", "key", "key-off"],
                                                            {"labelText": "", "fireOn": 3, "notifyTarget": PAUSE + 5, "notifyMethod": handler}),
              parent=PAUSE)
main.node(CONTINUE, "Continue Screen", (0, 0, -1), UI_LAYER, plate(CONTINUE + 2, M_BUTTON, M, 280, 200, "panel") +
          [(114, CONTINUE + 5, "MonoBehaviour", {"m_Enabled": True, "m_Script": M_CONTINUE, "titleText": CONTINUE + 14,
                                                   "continueButton": CONTINUE + 24, "captionButton": CONTINUE + 34, "itemRowTemplate": CONTINUE + 44,
                                                   "itemsCaption": CONTINUE + 54, "noteText": CONTINUE + 64, "tipText": CONTINUE + 74,
                                                   "priceLabel": CONTINUE + 82})], parent=HUD)
main.node(CONTINUE + 10, "Title", (0, 80, -0.1), UI_LAYER, text(CONTINUE + 12, M_TEXT, M, "", 1.2), parent=CONTINUE)
for id_, name, place, handler in ((CONTINUE + 20, "Continue", (-70, -75), "OnContinueButton"), (CONTINUE + 30, "Retry", (70, -75), "OnRetryButton")):
    main.node(id_, name, place + (-0.1,), UI_LAYER, quad(id_ + 2, M_BUTTON, M, 120, 28, BUTTON_STATES, ["key", "key", "key", "key-off"],
                                                        {"labelText": "", "fireOn": 3, "notifyTarget": CONTINUE + 5, "notifyMethod": handler}),
              parent=CONTINUE)
main.node(CONTINUE + 40, "Item Row", (0, 10, -0.1), UI_LAYER, plate(CONTINUE + 42, M_BUTTON, M, 60, 40, "key"), parent=CONTINUE)
main.node(CONTINUE + 50, "Items Caption", (0, 45, -0.1), UI_LAYER, text(CONTINUE + 52, M_TEXT, M, "", 1.0), parent=CONTINUE)
main.node(CONTINUE + 60, "Note", (0, -25, -0.1), UI_LAYER, text(CONTINUE + 62, M_TEXT, M, "", 1.0), parent=CONTINUE)
main.node(CONTINUE + 70, "Tip", (0, -50, -0.1), UI_LAYER, text(CONTINUE + 72, M_TEXT, M, "", 0.8), parent=CONTINUE)
price(main, CONTINUE + 80, "Price", (40, -75, -0.2), CONTINUE, (M_TEXT, M_PRICE), M, M_BUTTON)
save("mainData.json", {"externals": ["sharedassets0.assets"], "objects": main.objects})
