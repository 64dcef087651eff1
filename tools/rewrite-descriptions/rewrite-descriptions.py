#!/usr/bin/env python3
"""Rewrites packer descriptions when the build is configured: done here in one pass a file, where
CMake's own JSON commands take time quadratic in a description's size.

Usage: rewrite-descriptions.py [-DNAME=VALUE]... <operation> <argument>...

  leave-out <pattern> <input.json> <output.json> [<input.json> <output.json>]...
      The objects whose class matches the pattern (a regular expression) are left out, and so are
      the components that named them.
  set-field <class> <field> <JSON value> <input.json> <output.json> [<input.json> <output.json>]...
      Every object of the class has the field set to the value.
  copy-objects <first id> <last id> <from.json> <into.json> <output.json>
      The objects of from.json whose ids lie from first to last follow those of into.json.
  boot-first-demo <demo folder> <boot.json> <screens folder> <stages folder> <output folder>
                  <laid-out.json>...
      The demo as the game starts it (see boot_first_demo).

A text file, or the characters of a baked font, named relative to a description is named in full,
so the copy finds it. Each @NAME@ in an output's strings is the VALUE given for it. An output is left
alone when unchanged, so what the build packs from it is not packed again. The files the outputs are
made from are printed one a line, for the build to be configured again when one changes.
"""
import collections
import copy
import inspect
import json
import os
import re
import sys

PLACEHOLDER = re.compile(r"@([A-Za-z_][A-Za-z0-9_]*)@")
# The main data's managers, which the boot's replace where it has one of the same class.
MANAGERS = re.compile(
    "^(PlayerSettings|InputManager|TagManager|AudioManager|ScriptMapper|MonoManager|RenderManager|"
    "TimeManager|DelayedCallManager|BuildSettings|NotificationManager|QualitySettings)$"
)
# The main data's external files that hold what the resource paths name: the stages' shared assets
# and the resources' file.
STAGE_ASSETS_FILE = 3
RESOURCES_FILE = 4


class DescriptionError(Exception):
    def __init__(self, path, problem):
        super().__init__("%s: %s" % (path, problem))


class UsageError(Exception):
    pass


def refuse_constant(name):
    raise ValueError("%s is not a JSON number" % name)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as source:
            return json.load(source, parse_constant=refuse_constant)
    except OSError as fault:
        raise DescriptionError(path, fault.strerror) from None
    except ValueError as fault:
        raise DescriptionError(path, fault) from None


def fields_of(scene_object, path):
    fields = scene_object.get("fields")
    if not isinstance(fields, dict):
        raise DescriptionError(path, "the %s %s has no fields" % (scene_object.get("class"), scene_object.get("id")))
    return fields


def externals_of(scene, path):
    externals = scene.get("externals")
    if not isinstance(externals, list):
        raise DescriptionError(path, "no list of external files")
    return externals


def file_names(scene):
    """Where a description's objects name the files they take text from: text assets and baked
    fonts' characters."""
    for scene_object in scene["objects"]:
        if isinstance(scene_object.get("text"), str):
            yield scene_object, "text"
        font = scene_object.get("bmfont")
        if isinstance(font, dict) and isinstance(font.get("charactersOf"), str):
            yield font, "charactersOf"


def named_files(scene):
    return [holder[key] for holder, key in file_names(scene)]


def name_in_full(scene, folder):
    for holder, key in file_names(scene):
        holder[key] = os.path.normpath(os.path.join(folder, holder[key]))


class Descriptions:
    """Reads and writes the descriptions, keeping the files the outputs are made from."""

    def __init__(self, values):
        self.values = values
        self.sources = []

    def read(self, path, source=True):
        """A description, its files named in full; one the build makes and removes is no source."""
        scene = read_json(path)
        if (
            not isinstance(scene, dict)
            or not isinstance(scene.get("objects"), list)
            or not all(isinstance(o, dict) for o in scene["objects"])
        ):
            raise DescriptionError(path, "not a description: no list of objects")
        for scene_object in scene["objects"]:
            if not isinstance(scene_object.get("class"), str):
                raise DescriptionError(path, "object %s has no class" % scene_object.get("id"))
        name_in_full(scene, os.path.dirname(path))
        if source:
            self.sources.append(path)
        return scene

    def write(self, scene, path):
        """One object a line, as the descriptions are written, the placeholders filled."""
        others = "".join("%s: %s, " % (json.dumps(k), json.dumps(v)) for k, v in scene.items() if k != "objects")
        objects = ",\n".join(" " + json.dumps(o) for o in scene["objects"])
        text = '{%s"objects": [\n%s\n]}\n' % (others, objects)

        def value_of(placeholder):
            if placeholder.group(1) not in self.values:
                raise DescriptionError(path, "%s is given no value" % placeholder.group(0))
            return json.dumps(self.values[placeholder.group(1)])[1:-1]

        write_if_changed(PLACEHOLDER.sub(value_of, text), path)

    def copy(self, source, path):
        """A description as it is."""
        try:
            with open(source, encoding="utf-8") as read:
                text = read.read()
        except OSError as fault:
            raise DescriptionError(source, fault.strerror) from None
        self.sources.append(source)
        write_if_changed(text, path)


def write_if_changed(text, path):
    try:
        with open(path, encoding="utf-8") as previous:
            if previous.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as output:
        output.write(text)


def leave_out(scene, path, pattern):
    left_out = set()
    kept = []
    for scene_object in scene["objects"]:
        if pattern.search(scene_object["class"]):
            left_out.add(scene_object.get("id"))
        else:
            kept.append(scene_object)
    for scene_object in kept:
        fields = scene_object.get("fields")
        components = fields.get("m_Component") if isinstance(fields, dict) else None
        if isinstance(components, list):
            if not all(isinstance(c, dict) for c in components):
                raise DescriptionError(path, "the components of object %s are not pairs" % scene_object.get("id"))
            fields["m_Component"] = [c for c in components if c.get("second") not in left_out]
    scene["objects"] = kept


def pairs(arguments, operation):
    if not arguments or len(arguments) % 2:
        raise UsageError("%s takes pairs of an input and an output" % operation)
    return zip(arguments[0::2], arguments[1::2])


def leave_out_classes(files, pattern, *arguments):
    try:
        pattern = re.compile(pattern)
    except re.error as fault:
        raise UsageError("the pattern %r: %s" % (pattern, fault)) from None
    for source, output in pairs(arguments, "leave-out"):
        scene = files.read(source)
        leave_out(scene, source, pattern)
        files.write(scene, output)


def set_field(files, class_name, field, value, *arguments):
    try:
        value = json.loads(value, parse_constant=refuse_constant)
    except ValueError:
        raise UsageError("the value %r is not JSON" % value) from None
    for source, output in pairs(arguments, "set-field"):
        scene = files.read(source)
        for scene_object in scene["objects"]:
            if scene_object["class"] == class_name:
                fields_of(scene_object, source)[field] = value
        files.write(scene, output)


def identifier(text):
    try:
        return int(text)
    except ValueError:
        raise UsageError("%r is not an object id" % text) from None


def copy_objects(files, first, last, source, into, output):
    first, last = identifier(first), identifier(last)
    scene = files.read(into)
    copied = [o for o in files.read(source)["objects"] if isinstance(o.get("id"), int) and first <= o["id"] <= last]
    files.sources.extend(named_files({"objects": copied}))
    scene["objects"].extend(copied)
    files.write(scene, output)


def resource_paths(paths, file_index, path):
    """The resource manager's entries for resource paths and the ids they name, sorted by the paths
    as written; the lower-case path is the one looked up."""
    if not isinstance(paths, dict) or not all(isinstance(i, int) for i in paths.values()):
        raise DescriptionError(path, "the resources are not resource paths and the object ids they name")
    return [{"first": p.lower(), "second": {"file": file_index, "id": paths[p]}} for p in sorted(paths)]


def boot_first_demo(files, demo, boot_path, screens, stages, output, *laid_out):
    """The demo as the game starts it: the game's boot scene first, in the main data beside the
    demo's managers (the boot description holds its own script manager and level list in place of
    the demo's), then the harbour as the title scene and the demo's further levels after it, the
    game's title, menu and loading scenes and its battle stages last. The main data's own assets
    (bootassets.json, as sharedassets0) hold the prefabs that levels and the boot's network manager
    name through the main data's second external file; the network level (the demo's level1.json)
    comes last. The main data's assets load whole with the boot, so the screens' prefabs and the
    laid-out screens' objects live apart in resources.assets (its fourth file), read object by
    object as the resources and the game's scenes name them. The boot's resource manager lists the
    resource paths of every prefab: those of the screens' resources.json, of the laid-out screens
    and of the battle's residents, which the stages' generator writes for the boot and whose figures
    and monsters live in the stages' shared assets (the third file)."""
    main_path = os.path.join(demo, "mainData.json")
    main = files.read(main_path)
    demo_scene = copy.deepcopy(main)
    leave_out(demo_scene, main_path, MANAGERS)
    files.write(demo_scene, os.path.join(output, "level0.json"))

    boot = files.read(boot_path)
    files.sources.extend(named_files(boot))
    boot_classes = {o["class"] for o in boot["objects"]}
    managers = [o for o in main["objects"] if MANAGERS.search(o["class"]) and o["class"] not in boot_classes]
    listed_path = os.path.join(screens, "resources.json")
    container = resource_paths(read_json(listed_path), RESOURCES_FILE, listed_path)
    files.sources.append(listed_path)
    parts = [files.read(path, source=False) for path in laid_out]
    for part, path in zip(parts, laid_out):
        container += resource_paths(part.get("resources"), RESOURCES_FILE, path)
    residents_path = os.path.join(stages, "residents.json")
    residents = files.read(residents_path)
    container += resource_paths(residents.get("resources"), STAGE_ASSETS_FILE, residents_path)
    for boot_object in boot["objects"]:
        if boot_object["class"] == "ResourceManager":
            fields_of(boot_object, boot_path)["m_Container"] = container
    main["objects"] = managers + boot["objects"] + residents["objects"]
    externals = externals_of(main, main_path)
    if len(externals) != 1:
        raise DescriptionError(main_path, "names %d external files where the boot's assets follow one" % len(externals))
    externals += ["sharedassets0.assets", "sharedassets2.assets", "resources.assets"]
    files.write(main, os.path.join(output, "mainData.json"))

    for source, copied in (
        ("bootassets.json", "sharedassets0.json"),
        ("level0.json", "level1.json"),
        ("level1.json", "level2.json"),
        ("sharedassets0.json", "sharedassets1.json"),
    ):
        files.copy(os.path.join(demo, source), os.path.join(output, copied))
    level = 3
    # The game's own scenes find their screens' assets in the resources' file.
    for name in ("title", "menu", "loading"):
        path = os.path.join(screens, name + ".json")
        scene = files.read(path)
        scene["externals"] = [
            "resources.assets" if e == "sharedassets0.assets" else e for e in externals_of(scene, path)
        ]
        files.write(scene, os.path.join(output, "level%d.json" % level))
        level += 1
    # The battle stages' figures and monsters are in the shared assets after the harbour's.
    for stage in range(4):
        path = os.path.join(stages, "level%d.json" % stage)
        scene = files.read(path)
        externals_of(scene, path)[:1] = ["sharedassets2.assets"]
        files.write(scene, os.path.join(output, "level%d.json" % level))
        level += 1
    files.write(files.read(os.path.join(stages, "sharedassets0.json")), os.path.join(output, "sharedassets2.json"))

    prefabs_path = os.path.join(screens, "prefabs.json")
    resources = files.read(prefabs_path)
    for part in parts:
        resources["objects"].extend(part["objects"])
    counts = collections.Counter(o.get("id") for o in resources["objects"])
    repeated = sorted(i for i, n in counts.items() if i is not None and n > 1)
    if repeated:
        raise DescriptionError(prefabs_path, "object ids used twice with the laid-out screens: %s" % repeated[:10])
    files.write(resources, os.path.join(output, "resources.json"))


OPERATIONS = {
    "leave-out": leave_out_classes,
    "set-field": set_field,
    "copy-objects": copy_objects,
    "boot-first-demo": boot_first_demo,
}


def main(argv):
    arguments = argv[1:]
    values = {}
    while arguments and arguments[0].startswith("-D"):
        name, equals, value = arguments.pop(0)[2:].partition("=")
        if not equals or not name:
            sys.stderr.write(__doc__)
            return 2
        values[name] = value
    if not arguments or arguments[0] not in OPERATIONS:
        sys.stderr.write(__doc__)
        return 2
    operation = OPERATIONS[arguments[0]]
    files = Descriptions(values)
    try:
        inspect.signature(operation).bind(files, *arguments[1:])
    except TypeError:
        sys.stderr.write(__doc__)
        return 2
    try:
        operation(files, *arguments[1:])
    except (UsageError, DescriptionError) as fault:
        sys.stderr.write("rewrite-descriptions.py: %s\n" % fault)
        return 1
    sys.stdout.write("".join(path + "\n" for path in files.sources))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
