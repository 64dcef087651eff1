#!/usr/bin/env python3
"""Three checks of the game's packed data, each failing with what it found missing.

loaded: every resource, scene and panel the game names is packed. Resources come from the game's
scripts (a literal handed to `Resources.Load`, and every string constant named like a resource
path: `…Path`, `…Prefab`, `…Folder`) and from its scene descriptions (every `ResourcePath` field, as
the menu's panel table has them); the packed names are the resource manager's container in the main
data the build packs. Paths are compared as the resource manager looks them up, without regard to
case; a folder (a `…Folder` constant, a single name or the prefix of its paths, or what
`Resources.LoadAll` reads) must hold at least one resource. Scenes are the string
constants named `…Scene`, the literals handed to `Application.LoadLevel…` and the scenes of the
scene table (game/data/content/SceneTable.txt), each a level of the packed build settings. Panels
are the names the scripts hand to the flow's panel calls (`SwitchPanel`, `GetPanel`,
`GameFlowController.LoadLevel`, the home screen's `Open`), as constants of their own class or another's, each an entry of a
packed panel table (`PanelEntries`). Tags are the literals and constants the scripts hand to the tag
searches (`FindGameObjectsWithTag`, `FindWithTag`, `CompareTag` ...), each one of the engine's own or
of the packed tag manager, whose search of another throws.

reached: every packed screen shows on a shot of some play script. A screen is a packed UI prefab (a
resource under "UI/") whose root carries a script of the game's screens; each shot has beside it
the names of the scene's active objects (NAME.objects), and a screen shows on a shot when its root's
name, or that of its copy, is among them. Lists each screen with the scripts that show it.

worked: every behaviour class the game's and its services' scripts define shows at work on a shot of
some play script. Each shot, and a script's end, has beside it the script classes of the behaviours
a method of whose own beyond their set-up (an update, a message, a coroutine's later step, a
delayed call; not Awake, OnEnable or Start) ran in the play so far (NAME.components). A
class that nothing in the game calls for, so that no road of a player meets it, is named with the
reason in UNREACHED. Lists each class, how the game makes it (a behaviour of the packed data, or
added to an object by the scripts, `AddComponent<T>`, `AddComponent(typeof(T))` or by its name)
and the scripts that show it at work.

    check-packed-screens.py loaded PACKED_FOLDER GAME_FOLDER
    check-packed-screens.py reached PACKED_FOLDER GAME_FOLDER SHOTS_FOLDER...
    check-packed-screens.py worked PACKED_FOLDER GAME_FOLDER SERVICES_FOLDER SHOTS_FOLDER...

PACKED_FOLDER is where the build wrote the game's main data and shared assets as descriptions.
"""
import json
import os
import re
import sys

# The game's own assemblies; the effect showcase and the benchmarks pack data of their own.
SCRIPT_FOLDERS = ["actors", "data", "net", "screens", "ui-kit"]
LEFT_OUT = {"tests", "bench", "showcase", "demo"}

STRING = r'"((?:[^"\\]|\\.)*)"'
CONSTANT = re.compile(r"\b(?:const|static\s+readonly)\s+string\s+(\w+)\s*=\s*" + STRING)
LOAD_LITERAL = re.compile(r"\bResources\.Load(All)?\s*\(\s*" + STRING)
LOAD_NAMED = re.compile(r"\bResources\.Load(All)?\s*\(\s*(?:\w+\.)?(\w+)\s*[,)]")
PATH_NAME = re.compile(r"(Path|Prefab|Folder)$")
PATH_SHAPE = re.compile(r"^[A-Za-z][\w ]*(/[\w ]+)+$")
FOLDER_SHAPE = re.compile(r"^[A-Za-z][\w ]*(/[\w ]+)*$")
SCENE_NAME = re.compile(r"Scene$")
NAME_SHAPE = re.compile(r"^[A-Za-z]\w*$")
LOAD_LEVEL_LITERAL = re.compile(r"\bApplication\.LoadLevel\w*\s*\(\s*" + STRING)
# The home screen's buttons open their panels through its own Open; another class's Open (a popup's,
# a gate's) is not a panel call.
PANEL_CALL = re.compile(
    r"\b(?:SwitchPanel|GetPanel|GameFlowController\.LoadLevel|(?<!\.)Open)\s*\(\s*(?:(\w+)\.)?(\w+)\s*[,)]"
)
CLASS = re.compile(r"\bclass\s+(\w+)")
TAG_CALL = re.compile(
    r"\b(?:FindGameObjectsWithTag|FindGameObjectWithTag|FindWithTag|CompareTag)\s*\(\s*(?:" + STRING + r"|(\w+)\s*\))"
)
# The tags the engine defines itself.
ENGINE_TAGS = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "GameController", "Player"}
SCENE_TABLE = os.path.join("data", "content", "SceneTable.txt")


def script_files(game):
    for top in SCRIPT_FOLDERS:
        for folder, subfolders, names in os.walk(os.path.join(game, top)):
            subfolders[:] = sorted(s for s in subfolders if s not in LEFT_OUT)
            for name in sorted(names):
                if name.endswith(".cs"):
                    yield os.path.join(folder, name)


def names_in_scripts(game):
    """(name, is a folder, where) for each resource the scripts load by a name they hold."""
    found = []
    for path in script_files(game):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        where = os.path.relpath(path, game)
        constants = dict(CONSTANT.findall(text))
        for name, value in constants.items():
            folder = name.endswith("Folder")
            # A folder may be a single name, and is often written as the prefix of its paths.
            if folder and FOLDER_SHAPE.match(value.rstrip("/")):
                found.append((value.rstrip("/"), True, where))
            elif PATH_NAME.search(name) and PATH_SHAPE.match(value):
                found.append((value, False, where))
        for every, value in LOAD_LITERAL.findall(text):
            found.append((value, bool(every), where))
        for every, name in LOAD_NAMED.findall(text):
            if name in constants and not PATH_NAME.search(name):
                found.append((constants[name], bool(every), where))
    return found


def scenes_in_scripts(game):
    """(scene, where) for each scene the scripts load by a name they hold, and the scene table's."""
    found = []
    for path in script_files(game):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        where = os.path.relpath(path, game)
        found += [
            (value, where)
            for name, value in CONSTANT.findall(text)
            if SCENE_NAME.search(name) and NAME_SHAPE.match(value)
        ]
        found += [(value, where) for value in LOAD_LEVEL_LITERAL.findall(text)]
    with open(os.path.join(game, SCENE_TABLE), encoding="utf-8") as f:
        rows = f.read().split("##SceneTable", 1)[-1].splitlines()[2:]
    found += [(row.split(",")[2].strip(), SCENE_TABLE) for row in rows if row.count(",") >= 2]
    return found


def panels_in_scripts(game):
    """(panel, where) for each panel name a script hands to the flow's panel calls as a constant."""
    constants, calls = {}, []
    for path in script_files(game):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        held = dict(CONSTANT.findall(text))
        for name in CLASS.findall(text):
            constants.setdefault(name, {}).update(held)
        calls += [(owner or None, name, held, os.path.relpath(path, game)) for owner, name in PANEL_CALL.findall(text)]
    found = []
    for owner, name, held, where in calls:
        value = constants.get(owner, {}).get(name) if owner else held.get(name)
        if value is not None:
            found.append((value, where))
    return found


def tags_in_scripts(game):
    """(tag, where) for each tag a script searches for by a literal or a constant of its own."""
    found = []
    for path in script_files(game):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        constants = dict(CONSTANT.findall(text))
        where = os.path.relpath(path, game)
        for literal, name in TAG_CALL.findall(text):
            if name in constants or not name:
                found.append((constants[name] if name else literal, where))
    return found


def packed_tags(packed):
    """The engine's tags and those of the packed tag manager."""
    for entry in description(packed, "mainData.json")["objects"]:
        if entry.get("class") == "TagManager":
            return ENGINE_TAGS | set(entry["fields"].get("tags", []))
    return set(ENGINE_TAGS)


def resource_paths(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key == "ResourcePath" and isinstance(inner, str):
                yield inner
            else:
                yield from resource_paths(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from resource_paths(inner)


def names_in_descriptions(game):
    found = []
    for folder, subfolders, names in os.walk(game):
        subfolders[:] = sorted(s for s in subfolders if s not in LEFT_OUT)
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                try:
                    description = json.load(f)
                except ValueError:
                    continue
            for value in resource_paths(description):
                if value:
                    found.append((value, False, os.path.relpath(path, game)))
    return found


def description(packed, name):
    with open(os.path.join(packed, name), encoding="utf-8") as f:
        return json.load(f)


def container(packed):
    """(path, file index, object id) of every packed resource, the path in lower case."""
    for entry in description(packed, "mainData.json")["objects"]:
        if entry.get("class") == "ResourceManager":
            return [
                (pair["first"].lower(), pair["second"]["file"], pair["second"]["id"])
                for pair in entry["fields"]["m_Container"]
            ]
    raise SystemExit("%s: holds no resource manager" % os.path.join(packed, "mainData.json"))


def external(packed, holder, file_index):
    """The description a reference's file index names from the description holder: 0 is the
    holder itself, then its externals in order (an assets file's description is its .json)."""
    if file_index == 0:
        return holder
    externals = description(packed, holder).get("externals", [])
    if not 0 < file_index <= len(externals):
        return None
    name = os.path.basename(externals[file_index - 1])
    name = (name[: -len(".assets")] if name.endswith(".assets") else name) + ".json"
    return name if os.path.exists(os.path.join(packed, name)) else None


def packed_levels(packed):
    """The scene names of the packed build settings' levels."""
    for entry in description(packed, "mainData.json")["objects"]:
        if entry.get("class") == "BuildSettings":
            return {os.path.splitext(os.path.basename(level))[0] for level in entry["fields"]["levels"]}
    raise SystemExit("%s: holds no build settings" % os.path.join(packed, "mainData.json"))


def packed_panels(packed):
    """The names of every packed panel table's entries."""
    names = set()

    def walk(value):
        if isinstance(value, dict):
            for key, inner in value.items():
                if key == "PanelEntries" and isinstance(inner, list):
                    names.update(entry.get("Name") for entry in inner if isinstance(entry, dict))
                else:
                    walk(inner)
        elif isinstance(value, list):
            for inner in value:
                walk(inner)

    for name in sorted(os.listdir(packed)):
        if name.endswith(".json"):
            walk(description(packed, name))
    return names


def unpacked(kind, names, packed):
    return sorted(
        {
            "%s names the %s %r, which the game's data does not pack" % (where, kind, name)
            for name, where in names
            if name not in packed
        }
    )


def missing(packed, wanted):
    out = []
    for name, folder, where in wanted:
        key = name.lower()
        held = any(p.startswith(key + "/") for p in packed) if folder else key in packed
        if not held:
            out.append(
                "%s names %s %r, which the game's data does not pack"
                % (where, "the folder" if folder else "the resource", name)
            )
    return sorted(set(out))


def screen_classes(game):
    classes = set()
    for folder, subfolders, names in os.walk(os.path.join(game, "screens")):
        subfolders[:] = sorted(s for s in subfolders if s not in LEFT_OUT)
        for name in names:
            if name.endswith(".cs"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    classes.update(re.findall(r"\bclass\s+(\w+)", f.read()))
    return classes


def packed_screens(packed, game):
    """{resource path: its root's name} of every packed screen."""
    files = {}

    def objects_of(name):
        if name not in files:
            files[name] = {entry["id"]: entry for entry in description(packed, name)["objects"]}
        return files[name]

    def resolve(holder, reference):
        """(description, object) a reference from an object of holder points at."""
        if isinstance(reference, dict):
            holder = external(packed, holder, reference.get("file", 0))
            reference = reference.get("id")
        return holder, objects_of(holder).get(reference) if holder else None

    classes = screen_classes(game)
    screens = {}
    for path, file_index, object_id in container(packed):
        holder, root = resolve("mainData.json", {"file": file_index, "id": object_id})
        if not path.startswith("ui/") or root is None or root.get("class") != "GameObject":
            continue
        for pair in root["fields"].get("m_Component", []):
            component_holder, component = resolve(holder, pair["second"])
            script = (component or {}).get("fields", {}).get("m_Script")
            _, script = resolve(component_holder, script) if script is not None else (None, None)
            if script and script.get("class") == "MonoScript" and script["fields"]["m_ClassName"] in classes:
                screens[path] = root["fields"]["m_Name"]
    return screens


def shown_names(shots_folders, listing=".objects"):
    """{object name (or, of ".components", script class): the play scripts whose shots show it}."""
    shown = {}
    for top in shots_folders:
        for folder, _, names in os.walk(top):
            for name in names:
                if name.endswith(listing):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        for line in f.read().splitlines():
                            shown.setdefault(line, set()).add(
                                os.path.relpath(folder, os.path.dirname(os.path.abspath(top)))
                            )
    return shown


def reached(packed, game, shots_folders):
    shown = shown_names(shots_folders)
    faults = []
    for path, root in sorted(packed_screens(packed, game).items()):
        scripts = shown.get(root, set()) | shown.get(root + "(Clone)", set())
        print("%s (%s): %s" % (path, root, ", ".join(sorted(scripts)) or "no script"))
        if not scripts:
            faults.append("no play script's shot shows the packed screen %s (%s)" % (path, root))
    return faults


# The behaviours no road of a player meets, a group to a reason.
UNREACHED_GROUPS = [
    (
        "an image effect or a helper of one: no camera of the game carries one but the battle cameras' glow and timed"
        " flash",
        """AccumulationBlurEffect AdaptiveAverageEffect AspectScaledBlitEffect BlurBlendEffect
     CameraDepthImageEffect ConeTapBlurEffect CurveLookupDepthEffect CurveTextureEffect DepthDistanceEffect DepthMaskBlurEffect
     DepthRangeEffect EffectGLHelper EmptyEffectBehaviour FarPlaneDepthEffect FilteredBlitEffect FrustumCornersEffect
     HdrMultiPassEffect MaterialImageEffect MultiModeFilterEffect MultiPassBlitEffect NoiseOverlayEffect QuadMeshBuilder
     RampOffsetEffect RampTextureEffect RandomNoiseEffect RotateDistortEffect RotateDistortWideEffect
     SingleMaterialEffect SinglePassEffect SkyboxDepthEffect SquaredAmountEffect TintedGlowEffect
     TriangleMeshBuilder ImageEffectScriptBase""",
    ),
    (
        "a behaviour of the effect prefabs, or the showcase that browses them: nothing of the game names them",
        """AlphaFader BoundedBouncer ClickPlacer ConstantTranslator DestroyWhenNoChildren DestroyWhenParticlesDone
     EffectPrefabBrowser EffectShowcase EmissionFader EmitterScaler EmptyBehaviour EulerSpinner EulerSpinnerB LightIntensityFade
     ManagedEntryRelay ManagedEntryStarter ManagedEntryStarterScript ManagedEntryToggle RandomAnimationSpeed RandomBallisticMover
     RandomDefaultClipSpeed RandomEulerStart RandomHeadingMover RandomNameColourPicker RandomStartPlacement RandomStartScale
     RandomTint RandomWanderer ShaderFloatEnvelope ShaderFloatEnvelopeB ShaderFloatPingPong ShaderFloatRamp ShowcaseRotator
     SpaceChoiceTranslator TaggedClickPlacer TextureOffsetScroller TimedActivator TimedDestroy TimedDestroyFiveSeconds
     TimedDestroyNoDefault TimedScatterSpawner TimedScatterSpawnerB TimedSelfDestructor TintAlphaEnvelope UpAxisSpinner
     UpSpinner""",
    ),
    (
        "the harbour's or the regatta's, the demo scenes beside the game (their own tests play them)",
        "DemoLogbook DemoPanel GroundStroller HarbourWalker MooringPosts Regatta RegattaBoat",
    ),
    (
        "a sample mover, graph tool, path modifier or note of the pathfinding kit: the monsters' path requests go to the"
        " stages' grid graph",
        """AnimatedFollower ClickTarget CurveSmoother FunnelPostProcessor GraphUpdateArea LightAligned
     LineOfSightSimplifier MovingObstacle NavmeshConstrainedMover NodeLinkComponent ObstaclePlacer PathFollower PenaltyTrail
     TagDoor TargetFollower TextNoteComponent UniqueIdHolder""",
    ),
    (
        "the mesh terrain's: no stage has a mesh terrain",
        "MeshBillboard MeshLodObject MeshTerrainController MeshTerrainTagA MeshTerrainTagB",
    ),
    (
        "the target snapshot camera: nothing asks it for a picture, the player's controller having no step that captures",
        "TargetSnapshotCamera",
    ),
    (
        "a variant of the UI kit that no screen of the game is made of",
        """PixelRegionSprite ScreenPositioner SpriteAnimationDriver
     UIBeamButton UIBistateInteractivePanel UIDragPanel UIGroupTogglePlain UIListActionEntry UIListEntry UIPanelSwitchButton
     UIPanelSwitcher UIPanelToggle UIPlainButton UIPlainPanel UISliderKnob UIStateCycleButton UIStateCycleButtonPlain
     UISurfaceBridge UIUrlButton UIValueSlider""",
    ),
    (
        "the services' demo and test panels, and the REST kit's manager, whose statics alone the game calls: nothing of"
        " the game makes one",
        "RkDemoGui RkManagerBase SdkTestPanel",
    ),
    (
        "the second stage's end zone, beyond the gate the last monster's fall opens, switched the stage's events off:"
        " a won stage now stands its zones down itself, that one with them",
        "EventTriggerOffZone TriggerDeactivator",
    ),
    # A known gap of what the plays record: the engine sees the calls it makes itself, not a script's
    # call of another's method.
    (
        "woken by the engine, then worked only by other scripts' calls, which the engine's dispatch the plays record"
        " does not see: a data manager or table, a view or popup a screen fills, an effect a monster's action drives",
        """ActionDataManager AttackTrackingEffect BattleDrops BattleLinks BattleSceneSetup BattleScoreRow BattleStatusView
     CharacterModelBuilder CharacterRegistry ChildMeshCombiner CombatEffectResources CurrencyLabels DeviceInfoPopup
     EquipmentView GameBootstrap GameDataManager GameLinks GhostRoot InertActor IntroMovie InventorySlotView ItemManager
     ItemRowView LoadingTips LocalGameServer MonsterStatTable NamedPath ObjectToggleEffect PathRequestComponent
     PriceLabel ProductPanel ProductRowView QualityManager QuellonCallbackReceiver RkMainThreadQueue
     RkRequestHost RootMotionExtractor SceneTable SkillButtonStrip SkillSlotPanel SoundObjectManager StageGridGraph
     StageLoadErrorDialog StageRenderSettings StageUiRoot StateSprite TelegraphGlowEffect TolvarRaceContext TouchPadArea
     UIGroupToggle UIListEntryGroup UIMeterBar UITextField WindupParticleEffect WindupSpeedEffect""",
    ),
]
UNREACHED = {name: reason for reason, names in UNREACHED_GROUPS for name in names.split()}

# A class and what it derives from: `class Name<T> : Base, IThing`.
CLASS_DECLARATION = re.compile(
    r"\b(abstract\s+|static\s+)?(?:(?:public|internal|sealed|partial)\s+)*class\s+(\w+)(?:<[^>]*>)?\s*(?::\s*([\w.]+))?"
)
ADDED = re.compile(r"\bAddComponent\s*(?:<\s*(\w+)\s*>\s*\(|\(\s*typeof\s*\(\s*(\w+)\s*\)|\(\s*\"(\w+)\")")


def game_script_files(*folders):
    """(path, its name under the folders' parent) of each script of the folders but their tests."""
    for top in folders:
        for folder, subfolders, names in os.walk(top):
            subfolders[:] = sorted(s for s in subfolders if s not in LEFT_OUT)
            for name in sorted(names):
                if name.endswith(".cs"):
                    path = os.path.join(folder, name)
                    yield path, os.path.relpath(path, os.path.dirname(os.path.abspath(top)))


def behaviour_classes(*folders):
    """{class: (where, its bases)} of every behaviour class the scripts define that can be made: it
    derives from MonoBehaviour through classes of the scripts, and is not abstract."""
    bases, where, abstract = {}, {}, set()
    for path, name_of in game_script_files(*folders):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for kind, name, base in CLASS_DECLARATION.findall(text):
            # A partial class may name its base in any of its parts, and interfaces in others.
            bases.setdefault(name, set()).update([base.split(".")[-1]] if base else [])
            where.setdefault(name, name_of)
            if kind:
                abstract.add(name)

    def behaviour(name, seen=()):
        return any(
            base == "MonoBehaviour" or (base in bases and base not in seen and behaviour(base, seen + (name,)))
            for base in bases.get(name, ())
        )

    return {name: (where[name], bases[name]) for name in bases if name not in abstract and behaviour(name)}


def added_classes(*folders):
    """{class: where} of every class the scripts add to an object by its type or name."""
    added = {}
    for path, name_of in game_script_files(*folders):
        with open(path, encoding="utf-8") as f:
            for match in ADDED.findall(f.read()):
                added.setdefault(next(name for name in match if name), name_of)
    return added


def packed_classes(packed):
    """{class: the packed description} of every behaviour's script in the packed data."""
    found = {}
    for name in sorted(os.listdir(packed)):
        if not name.endswith(".json"):
            continue
        objects = description(packed, name)["objects"]
        for entry in objects:
            if entry.get("class") != "MonoBehaviour" or "m_Script" not in entry.get("fields", {}):
                continue
            reference = entry["fields"]["m_Script"]
            holder, reference = (
                (external(packed, name, reference.get("file", 0)), reference.get("id"))
                if isinstance(reference, dict)
                else (name, reference)
            )
            script = (
                next((o for o in description(packed, holder)["objects"] if o["id"] == reference), None)
                if holder
                else None
            )
            if script and script.get("class") == "MonoScript":
                found.setdefault(script["fields"]["m_ClassName"], name)
    return found


def worked(packed, script_folders, shots_folders, unreached=None):
    unreached = UNREACHED if unreached is None else unreached
    shown = shown_names(shots_folders, ".components")
    classes = behaviour_classes(*script_folders)
    made = {name: "packed in " + where for name, where in packed_classes(packed).items()}
    for name, where in added_classes(*script_folders).items():
        made.setdefault(name, "added in " + where)
    # A base class works in every class derived from it.
    at_work = {}
    for name in classes:
        bases, seen = [name], set()
        while bases:
            base = bases.pop()
            if base in classes and base not in seen:
                seen.add(base)
                at_work.setdefault(base, set()).update(shown.get(name, set()))
                bases.extend(classes[base][1])
    faults = []
    for name in sorted(classes):
        scripts, where = at_work.get(name, set()), classes[name][0]
        how = made.get(name, "made by nothing the game packs or adds")
        print("%s (%s, %s): %s" % (name, where, how, ", ".join(sorted(scripts)) or unreached.get(name, "no script")))
        if scripts and name in unreached:
            faults.append(
                "%s is shown at work by %s, though named among the classes no road reaches"
                % (name, ", ".join(sorted(scripts)))
            )
        elif not scripts and name not in unreached:
            faults.append("no play script's shot shows the game's %s (%s, %s) at work" % (name, where, how))
    faults += [
        "%s is named among the classes no road reaches, but the game defines no such behaviour" % name
        for name in sorted(set(unreached) - set(classes))
    ]
    return faults


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "loaded" and len(sys.argv) == 4:
        packed, game = sys.argv[2:]
        wanted = names_in_scripts(game) + names_in_descriptions(game)
        faults = (
            missing({path for path, _, _ in container(packed)}, wanted)
            + unpacked("scene", scenes_in_scripts(game), packed_levels(packed))
            + unpacked("panel", panels_in_scripts(game), packed_panels(packed))
            + unpacked("tag", tags_in_scripts(game), packed_tags(packed))
        )
    elif command == "reached" and len(sys.argv) >= 5:
        faults = reached(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif command == "worked" and len(sys.argv) >= 6:
        faults = worked(sys.argv[2], sys.argv[3:5], sys.argv[5:])
    else:
        raise SystemExit("\n".join(line.strip() for line in __doc__.splitlines() if "check-packed-screens.py" in line))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
