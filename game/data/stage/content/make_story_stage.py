#!/usr/bin/env python3
"""Writes story stage 1's descriptions (story/ beside this script) on the actors' test stage.

The stage keeps the actors' ground, wall, pillar, sun, battle camera, warrior figures and resident
managers (their generated descriptions are read, not copied by hand), leaves out their dummies and
adds: a goblin of boxes as the race the spawn points call up (the stat table's weakest melee kind), the monster statistics, the stage's
render settings and battle set-up, the player's spawn, the UI root with the stage's result panel, and the stage root with variant 101, whose
one wave runs two groups of melee goblins (two, then three) from spawn points that start
themselves, and ends in the stage's end handler.

    make_story_stage.py
"""
import json
import os

here = os.path.dirname(os.path.abspath(__file__))
actors = os.path.join(here, "..", "..", "..", "actors", "tests", "stage")
out = os.path.join(here, "story")

def load(name):
    with open(os.path.join(actors, name)) as f:
        return json.load(f)

def save(name, description):
    with open(os.path.join(out, name), "w") as f:
        json.dump(description, f, indent=None, separators=(", ", ": "))

GOBLIN_RACE = 40
shared = load("sharedassets0.json")
main = load("mainData.json")
level = load("level0.json")
for o in main["objects"]:
    if o["class"] == "BuildSettings":
        o["fields"]["levels"] = ["Assets/Scenes/Empty.ziruz", "Assets/Scenes/Stage01.ziruz"]

# Files the actors' descriptions name are found from this stage's folder instead.
for description in (shared, level):
    for o in description["objects"]:
        if isinstance(o.get("text"), str) and o["text"].startswith(".."):
            o["text"] = os.path.relpath(os.path.join(actors, o["text"]), out)

DUMMIES = range(9200, 9230)
objs = [o for o in level["objects"] if o["id"] not in DUMMIES]
def add(o): objs.append(o); return o["id"]
def shared_ref(i): return {"file": 1, "id": i}
def vec(v): return {"x": v[0], "y": v[1], "z": v[2]}
def colour(r, g, b): return {"r": r / 255.0, "g": g / 255.0, "b": b / 255.0, "a": 1}
def script(id_, cls, namespace=""):
    add({"id": id_, "class": "MonoScript", "fields": {"m_Name": cls, "m_ClassName": cls, "m_Namespace": namespace,
         "m_AssemblyName": "Assembly-CSharp.dll"}})

def game_object(id_, name, components, active=1, layer=0):
    add({"id": id_, "class": "GameObject", "fields": {"m_Component": components, "m_Name": name, "m_Layer": layer, "m_IsActive": active}})

def transform(id_, owner, at=(0, 0, 0), parent=None, scale=(1, 1, 1)):
    fields = {"m_GameObject": owner, "m_LocalPosition": vec(at), "m_LocalScale": vec(scale)}
    if parent:
        fields["m_Father"] = parent
    add({"id": id_, "class": "Transform", "fields": fields})

def behaviour(id_, owner, script_id, **fields):
    fields.update({"m_GameObject": owner, "m_Enabled": True, "m_Script": script_id})
    add({"id": id_, "class": "MonoBehaviour", "fields": fields})

script(9600, "TolvarMobAIController")
script(9601, "MonsterStatTable")
script(9602, "StageWaveController")
script(9603, "StageTrigger")
script(9604, "MonsterSpawnPoint")
script(9605, "StageEndHandler")
script(9606, "BattleSceneSetup")
script(9607, "StageRenderSettings")
script(9608, "PathRequestComponent", "Pathfinding")

# The goblin: an inactive template the registry copies, a red box on the hittable layer 13.
tex_goblin = add({"id": 9610, "class": "Texture2D", "texture": {"generate": "checker", "width": 8, "height": 8, "cells": 1,
                  "colors": [[170, 50, 40, 255], [170, 50, 40, 255]], "format": "RGB24", "mipmaps": True}, "fields": {"m_Name": "Goblin"}})
add({"id": 9611, "class": "Material", "fields": {"m_Name": "Goblin", "m_Shader": {"file": 2, "id": 7}, "m_SavedProperties": {
    "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {"m_Texture": 9610, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
    "m_Floats": [], "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}]}}})
game_object(9620, "Goblin", [{"first": 4, "second": 9621}, {"first": 65, "second": 9622}, {"first": 111, "second": 9623},
                             {"first": 114, "second": 9624}, {"first": 114, "second": 9625}], active=0, layer=13)
transform(9621, 9620)
add({"id": 9622, "class": "BoxCollider", "fields": {"m_GameObject": 9620, "m_Center": vec((0, 1, 0)), "m_Size": vec((0.8, 2, 0.8))}})
CLIPS = {"idle": 100, "run": 101, "swing": 104, "flinch": 107, "death": 109}
add({"id": 9623, "class": "Animation", "fields": {"m_GameObject": 9620, "m_Animation": shared_ref(CLIPS["idle"]),
     "m_Animations": [shared_ref(c) for c in CLIPS.values()]}})
behaviour(9624, 9620, 9608)
behaviour(9625, 9620, 9600, raceId=GOBLIN_RACE, maxHp=100, hp=100,
          motion={"idleClip": shared_ref(CLIPS["idle"]), "runClip": shared_ref(CLIPS["run"]), "lightHitClip": shared_ref(CLIPS["flinch"]),
                  "deathClip": shared_ref(CLIPS["death"]), "moveSpeed": 3.5, "runAnimSpeed": 1, "turnSpeed": 720, "acceleration": 8,
                  "deathAnimSpeed": 1},
          settings={"fadeOnDeath": False, "normalAttacks": [{"clip": shared_ref(CLIPS["swing"]), "recoveryTime": 0.5,
                    "meleeHits": [{"radius": 1.5, "time": 0.3, "percent": 100}]}]})
game_object(9630, "Goblin Body", [{"first": 4, "second": 9631}, {"first": 33, "second": 9632}, {"first": 23, "second": 9633}], layer=13)
transform(9631, 9630, (0, 1, 0), 9621, (0.8, 2, 0.8))
add({"id": 9632, "class": "MeshFilter", "fields": {"m_GameObject": 9630, "m_Mesh": 9050}})
add({"id": 9633, "class": "MeshRenderer", "fields": {"m_GameObject": 9630, "m_Materials": [9611]}})

# The race context learns the goblin; the monster statistics are the built table's.
for o in objs:
    if o["id"] == 9303:
        o["fields"]["races"].append({"race": GOBLIN_RACE, "showcasePrefab": 9621, "basePrefab": 9621})
game_object(9640, "Monster Stats", [{"first": 4, "second": 9641}, {"first": 114, "second": 9642}])
transform(9641, 9640)
behaviour(9642, 9640, 9601)

# The stage's fog and light, its set-up and where the warrior starts.
game_object(9650, "Stage Settings", [{"first": 4, "second": 9651}, {"first": 114, "second": 9652}, {"first": 114, "second": 9653}])
transform(9651, 9650)
behaviour(9652, 9650, 9607, fogColor=colour(150, 170, 190), fogStart=25.0, fogEnd=70.0, ambientLight=colour(110, 110, 120))
behaviour(9653, 9650, 9606)
game_object(9660, "PlayerSpawn", [{"first": 4, "second": 9661}])
transform(9661, 9660, (0, 0, -6))

# The stage root, variant 101, its wave of two groups and the spawn points with their triggers.
game_object(9700, "StageRoot", [{"first": 4, "second": 9701}])
transform(9701, 9700)
game_object(9710, "101", [{"first": 4, "second": 9711}, {"first": 114, "second": 9712}, {"first": 114, "second": 9713}])
transform(9711, 9710, parent=9701)
# Fields a description leaves out are packed as zeros, so the components' defaults are spelt out.
ATTACKER_LIMITS = {"maxPlain": 3, "plainInterval": 1.0, "maxFlagged": 1, "flaggedInterval": 2.0}
POINTS = [("Gate Spawn", (1.5, 0, -2.5), 2), ("Wall Spawn", (-6, 0, 6), 3)]
points = []
for i, (name, at, count) in enumerate(POINTS):
    gid = 9720 + 10 * i
    game_object(gid, name, [{"first": 4, "second": gid + 1}, {"first": 114, "second": gid + 2}])
    transform(gid + 1, gid, at, 9711)
    behaviour(gid + 2, gid, 9603, selfStart=True, attackerLimits=ATTACKER_LIMITS)
    game_object(gid + 3, name + " Goblins", [{"first": 4, "second": gid + 4}, {"first": 114, "second": gid + 5}])
    transform(gid + 4, gid + 3, parent=gid + 1)
    behaviour(gid + 5, gid + 3, 9604, settings={"race": GOBLIN_RACE, "count": count, "radius": 2.0, "interval": 0.2, "level": 1})
    points.append(gid + 2)
behaviour(9712, 9710, 9602, itemDropLists=[{"itemTypes": [900003]}], cameraAngle1=45.0, cameraAngle2=45.0, goldFactor=1.0, timeLimit=600.0, timeWarning=120.0, maxKey=-1,
          waves=[{"groups": [{"spawnPoints": [p], "mode": 0} for p in points], "endHandler": 9713, "key": -1}])
behaviour(9713, 9710, 9605, success=True)

# The UI root under the UI camera, and the panel where the stage's result shows.
script(9790, "UIRootController")
script(9791, "StageUiRoot")
game_object(9800, "UI Root", [{"first": 4, "second": 9801}, {"first": 114, "second": 9802}, {"first": 114, "second": 9803}], layer=5)
transform(9801, 9800, parent=9511)
behaviour(9802, 9800, 9790, pickupNoticeTime=2.0, noticeTimeLeft=2.0, showFps=False)
behaviour(9803, 9800, 9791, resultPanel=9810)
game_object(9810, "Stage Result", [{"first": 4, "second": 9811}], active=0, layer=5)
transform(9811, 9810, parent=9801)

# Every parent lists its children.
by_id = {o["id"]: o for o in objs}
for o in objs:
    father = o["class"] == "Transform" and o["fields"].get("m_Father")
    if father and father in by_id and o["id"] >= 9600:
        by_id[father]["fields"].setdefault("m_Children", []).append(o["id"])

level["objects"] = objs
os.makedirs(out, exist_ok=True)
save("mainData.json", main)
save("sharedassets0.json", shared)
save("level0.json", level)
