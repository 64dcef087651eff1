#!/usr/bin/env python3
"""Two checks of the game's packed data, each failing with what it found missing.

loaded: every resource the game names is packed. The names come from the game's scripts (a literal
handed to `Resources.Load`, and every string constant named like a resource path: `…Path`,
`…Prefab`, `…Folder`) and from its scene descriptions (every `ResourcePath` field, as the menu's
panel table has them); the packed names are the resource manager's container in the main data the
build packs. Paths are compared as the resource manager looks them up, without regard to case; a
folder that `Resources.LoadAll` reads must hold at least one resource.

reached: every packed screen shows on a shot of some play script, but those the UNREACHED list
names, each with why no play reaches it ("ui/path: why" a line); a listed screen that a play shows
now, or one that is packed no more, fails too. A screen is a packed UI prefab (a resource under
"UI/") whose root carries a script of the game's screens; each shot has beside it the names of the
scene's active objects (NAME.objects), and a screen shows on a shot when its root's name, or that
of its copy, is among them. Lists each screen with the scripts that show it.

    check-packed-screens.py loaded PACKED_FOLDER GAME_FOLDER
    check-packed-screens.py reached PACKED_FOLDER GAME_FOLDER UNREACHED SHOTS_FOLDER...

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
            if PATH_NAME.search(name) and PATH_SHAPE.match(value):
                found.append((value, name.endswith("Folder"), where))
        for every, value in LOAD_LITERAL.findall(text):
            found.append((value, bool(every), where))
        for every, name in LOAD_NAMED.findall(text):
            if name in constants and not PATH_NAME.search(name):
                found.append((constants[name], bool(every), where))
    return found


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
            return [(pair["first"].lower(), pair["second"]["file"], pair["second"]["id"])
                    for pair in entry["fields"]["m_Container"]]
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
    name = (name[:-len(".assets")] if name.endswith(".assets") else name) + ".json"
    return name if os.path.exists(os.path.join(packed, name)) else None


def missing(packed, wanted):
    out = []
    for name, folder, where in wanted:
        key = name.lower()
        held = any(p.startswith(key + "/") for p in packed) if folder else key in packed
        if not held:
            out.append("%s names %s %r, which the game's data does not pack" %
                       (where, "the folder" if folder else "the resource", name))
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


def shown_names(shots_folders):
    """{object name: the play scripts whose shots show it}."""
    shown = {}
    for top in shots_folders:
        for folder, _, names in os.walk(top):
            for name in names:
                if name.endswith(".objects"):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        for line in f.read().splitlines():
                            shown.setdefault(line, set()).add(os.path.relpath(folder, os.path.dirname(os.path.abspath(top))))
    return shown


def unreached_list(path):
    """{screen path: why no play reaches it} of the list beside the play scripts."""
    listed = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                screen, _, why = line.partition(":")
                listed[screen.strip().lower()] = why.strip()
    return listed


def reached(packed, game, shots_folders, unreached):
    shown = shown_names(shots_folders)
    faults = []
    screens = packed_screens(packed, game)
    for path, root in sorted(screens.items()):
        scripts = shown.get(root, set()) | shown.get(root + "(Clone)", set())
        print("%s (%s): %s" % (path, root, ", ".join(sorted(scripts)) or "no script (%s)" % unreached.get(path, "")))
        if not scripts and path not in unreached:
            faults.append("no play script's shot shows the packed screen %s (%s)" % (path, root))
        elif scripts and path in unreached:
            faults.append("the packed screen %s is reached now: it leaves the list of screens no play reaches" % path)
    faults += ["the list of screens no play reaches names %s, which is no packed screen" % path
               for path in sorted(set(unreached) - set(screens))]
    return faults


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "loaded" and len(sys.argv) == 4:
        packed, game = sys.argv[2:]
        wanted = names_in_scripts(game) + names_in_descriptions(game)
        faults = missing({path for path, _, _ in container(packed)}, wanted)
    elif command == "reached" and len(sys.argv) >= 6:
        faults = reached(sys.argv[2], sys.argv[3], sys.argv[5:], unreached_list(sys.argv[4]))
    else:
        raise SystemExit("\n".join(line.strip() for line in __doc__.splitlines() if "check-packed-screens.py" in line))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
