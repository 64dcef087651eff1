#!/usr/bin/env python3
"""Writes the battle HUD's descriptions (hud/ beside this script).

The HUD of a battle as the player sees it over the stage: the UI camera (one unit a pixel on a
320 x 240 screen) with its UI manager and the UI root, whose timer label, notice display and side
panel are wired, and whose pools draw on the label prefabs (damage numbers, gains, names, dropped
items, HP bars) and the arrow prefabs of the shared assets; the battle HUD with its pause menu and
its continue screen, the player's HUD and the touch pad; and a main camera over the stage. The HUD's
nodes under the UI camera are battle_hud.py's, as the stages have them. Everything is drawn from one atlas and the kit's sans
font.

    make_battle_hud.py
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
from battle_hud import File, UI_LAYER, WHITE, ref
import battle_hud

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hud")
SHARED = 1  # the shared assets' file index in mainData


def save(name, description):
    with open(os.path.join(out, name), "w") as f:
        json.dump(description, f, indent=None, separators=(", ", ": "))
        f.write("\n")


# ---- sharedassets0: the atlas with its font, the label and arrow prefabs
shared = File()
MATERIAL = battle_hud.atlas(shared, 10, out).material
S_TEXT, S_BUTTON, S_METER = (
    shared.script(20, "SpriteText"),
    shared.script(21, "UIButton"),
    shared.script(25, "UIMeterBar"),
)
S_SPRITE = shared.script(22, "StateSprite")

LABELS = battle_hud.labels(
    shared, 0, {"SpriteText": S_TEXT, "UIButton": S_BUTTON, "UIMeterBar": S_METER, "StateSprite": S_SPRITE}, out
)


save("sharedassets0.json", {"objects": shared.objects})

# ---- mainData: the managers, the resources and the HUD's scene
main = File()
main.objects += [
    {"id": 1, "class": "PlayerSettings", "fields": {"productName": "Morvask", "companyName": "Ziruz"}},
    {"id": 2, "class": "InputManager", "fields": {}},
    {"id": 3, "class": "TagManager", "fields": {}},
    {"id": 4, "class": "AudioManager", "fields": {}},
    {
        "id": 5,
        "class": "ScriptMapper",
        "fields": {"m_Shaders": {"m_ObjectToName": [{"first": ref(0, 60), "second": "Kit/Sprite"}]}},
    },
    {
        "id": 6,
        "class": "MonoManager",
        "fields": {
            "m_Scripts": [],
            "m_AssemblyNames": [
                "VarurIzorov.dll",
                "",
                "Assembly-CSharp-firstpass.dll",
                "Assembly-CSharp.dll",
                "BattleHudPictureTests.dll",
            ],
        },
    },
    {"id": 7, "class": "RenderManager", "fields": {}},
    {
        "id": 8,
        "class": "TimeManager",
        "fields": {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.33333334, "m_TimeScale": 1},
    },
    {"id": 10, "class": "DelayedCallManager", "fields": {}},
    {
        "id": 11,
        "class": "PhysicsManager",
        "fields": {
            "m_Gravity": {"x": 0, "y": -9.81, "z": 0},
            "m_BounceThreshold": 2,
            "m_SleepVelocity": 0.15,
            "m_SleepAngularVelocity": 0.14,
            "m_MaxAngularVelocity": 7,
            "m_MinPenetrationForPenalty": 0.01,
        },
    },
    {
        "id": 12,
        "class": "BuildSettings",
        "fields": {"levels": ["Assets/Scenes/BattleHud.ziruz"], "m_Version": "3.5.7f6"},
    },
    {"id": 13, "class": "NotificationManager", "fields": {}},
    {
        "id": 14,
        "class": "QualitySettings",
        "fields": {"m_CurrentQuality": 0, "m_QualitySettings": [{"name": "Fast", "pixelLightCount": 1}]},
    },
    {"id": 15, "class": "ResourceManager", "fields": {"m_Container": []}},
    {"id": 16, "class": "RenderSettings", "fields": {}},
    {"id": 17, "class": "LightmapSettings", "fields": {"m_LightmapsMode": 1}},
]
MAIN_ART = battle_hud.atlas(main, 60, out)
M = MAIN_ART.material
M_MANAGER, M_ROOT = main.script(40, "UIManager"), main.script(41, "UIRootController")
HUD_SCRIPTS = battle_hud.scripts(main, 42)


def pitch(deg):
    h = math.radians(deg) / 2
    return [round(math.sin(h), 7), 0, 0, round(math.cos(h), 7)]


# The stage's camera, a little above and behind the origin, looking down on it; everything but the UI.
main.node(
    100,
    "Main Camera",
    (0, 4, -9),
    0,
    [
        (
            20,
            102,
            "Camera",
            {
                "m_Enabled": True,
                "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": 0.18, "g": 0.22, "b": 0.2, "a": 1},
                "near clip plane": 0.3,
                "far clip plane": 200,
                "m_Depth": 0,
                "m_CullingMask": 0xFFFFFFFF & ~(1 << UI_LAYER),
                "field of view": 50,
            },
        )
    ],
    rotation=pitch(18),
    tag=5,
)

UI_CAMERA, ROOT = 110, 115
main.node(
    UI_CAMERA,
    "UI Camera",
    (0, 0, -10),
    UI_LAYER,
    [
        (
            20,
            112,
            "Camera",
            {
                "m_Enabled": True,
                "m_ClearFlags": 3,
                "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
                "near clip plane": 0.3,
                "far clip plane": 100,
                "m_Depth": 1,
                "m_CullingMask": 1 << UI_LAYER,
                "orthographic": True,
                "orthographic size": 120,
            },
        ),
        (
            114,
            ROOT,
            "MonoBehaviour",
            dict(
                {"m_Enabled": True, "m_Script": M_ROOT, "allyIndicatorColor": WHITE, "showFps": 0},
                **{field: ref(SHARED, prefab) for field, prefab in LABELS.items()}
            ),
        ),
    ],
)
main.node(
    120,
    "UI Manager",
    (0, 0, 0),
    UI_LAYER,
    [
        (
            114,
            122,
            "MonoBehaviour",
            {
                "m_Enabled": True,
                "m_Script": M_MANAGER,
                "cameraSlots": [{"slotCamera": 112, "slotPickLayers": 1 << UI_LAYER, "slotPickDistance": 1000}],
                "fallbackFontDefinition": MAIN_ART.font,
                "fallbackFontMaterial": M,
                "beamButtonName": "",
                "pointerSource": 2,
                "tapSlop": 8.0,
            },
        )
    ],
)
# The HUD's nodes under the UI camera, wired to its root.
for o in main.objects:
    if o["id"] == ROOT:
        o["fields"].update(battle_hud.nodes(main, 0, UI_CAMERA, HUD_SCRIPTS))
save("mainData.json", {"externals": ["sharedassets0.assets"], "objects": main.objects})
