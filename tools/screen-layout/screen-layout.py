#!/usr/bin/env python3
"""Expands a screen layout (a tree of named sprites, buttons, toggles, text fields, labels, boxes and
script components per prefab) into the packer's scene objects, and lists the prefabs' resource
paths. Every object a node needs (game object, transform, mesh filter, renderer, kit component) is
written here once, so a layout names only what differs between its nodes. A layout's "objects"
(the packer's own, such as a material its scripts name by id) are written as they are.

Usage: screen-layout.py <layout.json> <objects.json>

The output holds "objects" (the packer's) and "resources" (resource path -> prefab game object id).
"""
import json
import sys

STATE_KEYS = {"framePaths": [], "loopCycles": 0, "loopReverse": 0, "framerate": 0, "onAnimEnd": 0}
# The kit controls' state names, in the order the controls index them.
STATES = {
    "button": ["Idle", "Hover", "Pressed", "Inactive"],
    "toggle": ["On", "Off", "Inactive"],
    "field": ["Field", "Cursor"],
}
KIT_SCRIPTS = {
    "sprite": "StateSprite",
    "button": "UIButton",
    "toggle": "UIGroupToggle",
    "field": "UITextField",
    "label": "SpriteText",
}
KINDS = ("sprite", "button", "toggle", "field", "label", "box")
LABELLED = ("button", "toggle")
# A price label's icon draws the first, second and third currency in its first three states.
CURRENCY_FRAMES = {"Idle": "mark", "Hover": "gem", "Pressed": "crystal"}


class LayoutError(Exception):
    pass


def colour(values, default=(1, 1, 1, 1)):
    r, g, b, a = (list(values) + [1])[:4] if values else default
    return {"r": r, "g": g, "b": b, "a": a}


def vector(values, default_z):
    x, y = values[0], values[1]
    z = values[2] if len(values) > 2 else default_z
    return {"x": x, "y": y, "z": z}


class Expander:
    def __init__(self, layout):
        self.layout = layout
        self.next_id = layout["firstId"]
        self.objects = list(layout.get("objects", []))
        self.scripts = dict(layout.get("scripts", {}))
        self.atlas = layout["atlas"]
        self.material = layout["material"]
        self.resources = {}
        self.box_mesh = None
        self.box_materials = {}

    def new_id(self):
        made = self.next_id
        self.next_id += 1
        return made

    def add(self, cls, fields, **extra):
        made = self.new_id()
        record = {"id": made, "class": cls, "fields": fields}
        record.update(extra)
        self.objects.append(record)
        return made

    def script(self, name):
        if name not in self.scripts:
            self.scripts[name] = self.add(
                "MonoScript",
                {"m_Name": name, "m_ClassName": name, "m_Namespace": "", "m_AssemblyName": "Assembly-CSharp.dll"},
            )
        return self.scripts[name]

    def box_material(self, rgb):
        key = tuple(rgb)
        if key not in self.box_materials:
            name = "Figure %d %d %d" % key
            texture = self.add(
                "Texture2D",
                {"m_Name": name},
                texture={
                    "generate": "checker",
                    "width": 4,
                    "height": 4,
                    "cells": 1,
                    "format": "RGB24",
                    "colors": [list(key) + [255], list(key) + [255]],
                },
            )
            self.box_materials[key] = self.add(
                "Material",
                {
                    "m_Name": name,
                    "m_Shader": self.layout["boxShader"],
                    "m_SavedProperties": {
                        "m_TexEnvs": [
                            {
                                "first": {"name": "_MainTex"},
                                "second": {
                                    "m_Texture": texture,
                                    "m_Scale": {"x": 1, "y": 1},
                                    "m_Offset": {"x": 0, "y": 0},
                                },
                            }
                        ],
                        "m_Floats": [],
                        "m_Colors": [{"first": {"name": "_Color"}, "second": colour(None)}],
                    },
                },
            )
        return self.box_materials[key]

    def prefab(self, description):
        names = {}
        pending = []
        root = self.node(description["node"], None, names, pending, True)
        for owner, component, fields in pending:
            try:
                resolved = self.resolve(fields, names)
            except LayoutError as fault:
                raise LayoutError("%s: %s" % (owner, fault))
            component["fields"].update(resolved)
        for path in description.get("resources", []):
            self.resources[path] = root["gameObject"]
        return root

    # Each object keeps its own active flag: a node left inactive starts so with all below it.
    def node(self, node, father, names, pending, shown):
        name = node["name"]
        shown = shown and node.get("active", True)
        kinds = [kind for kind in KINDS if kind in node]
        if len(kinds) > 1:
            raise LayoutError("%s: one of %s, not %s" % (name, ", ".join(KINDS), kinds))
        kind = kinds[0] if kinds else None
        game_object = self.new_id()
        transform = self.new_id()
        components = [{"first": 4, "second": transform}]
        record = {"gameObject": game_object, "transform": transform, "main": None, "scripts": {}}
        # A name that several nodes share (as the kit's child searches want) cannot be referred to.
        names[name] = None if name in names else record
        look = node.get(kind, {}) if kind else {}
        if kind:
            mesh_filter = {"m_GameObject": game_object}
            if kind == "box":
                mesh_filter["m_Mesh"] = self.cube()
            components.append({"first": 33, "second": self.add("MeshFilter", mesh_filter)})
            renderer = {"m_GameObject": game_object, "m_Enabled": True}
            if kind == "box":
                renderer["m_Materials"] = [self.box_material(look.get("color", [200, 200, 200]))]
            else:
                renderer["m_Materials"] = [] if kind == "label" else [self.material]
            components.append({"first": 23, "second": self.add("MeshRenderer", renderer)})
            if kind != "box":
                main = self.kit_component(kind, look, game_object, name, pending)
                components.append({"first": 114, "second": main})
                record["main"] = main
        for script in node.get("scripts", []):
            fields = {"m_GameObject": game_object, "m_Enabled": True, "m_Script": self.script(script["class"])}
            made = self.add("MonoBehaviour", fields)
            components.append({"first": 114, "second": made})
            record["scripts"][script["class"]] = made
            pending.append((name, self.objects[-1], script.get("fields", {})))
        children = [
            self.node(child, transform, names, pending, shown)["transform"] for child in node.get("children", [])
        ]
        if kind in LABELLED:
            # The control's caption as a text of its own just before it, drawn after it whatever the
            # order of equally far transparent objects; "captionAt" moves it off a picture the
            # control holds, "captionWidth" lets it run wider than the control.
            caption = self.node(
                {
                    "name": "Label",
                    "at": look.get("captionAt", [0, 0]),
                    "label": {"text": look.get("text", ""), "maxWidth": look.get("captionWidth", look["size"][0])},
                },
                transform,
                names,
                pending,
                shown,
            )
            children.append(caption["transform"])
            self.component(record["main"])["fields"]["label"] = caption["main"]
        transform_fields = {
            "m_GameObject": game_object,
            "m_LocalPosition": vector(node.get("at", [0, 0]), 0 if father is None else -0.1),
        }
        if "scale" in node or kind == "box":
            scale = node.get("scale", look.get("size") if kind == "box" else None)
            transform_fields["m_LocalScale"] = {"x": scale[0], "y": scale[1], "z": scale[2]}
        if father is not None:
            transform_fields["m_Father"] = father
        if children:
            transform_fields["m_Children"] = children
        self.objects.append({"id": transform, "class": "Transform", "fields": transform_fields})
        self.objects.append(
            {
                "id": game_object,
                "class": "GameObject",
                "fields": {
                    "m_Component": components,
                    "m_Name": name,
                    "m_Layer": node.get("layer", 0 if kind == "box" else 11),
                    "m_IsActive": 1 if shown else 0,
                },
            }
        )
        if record["main"] is None and not record["scripts"]:
            record["main"] = transform
        return record

    def component(self, made):
        return next(record for record in self.objects if record["id"] == made)

    def cube(self):
        if self.box_mesh is None:
            self.box_mesh = self.new_id()
            self.objects.append(
                {"id": self.box_mesh, "class": "Mesh", "mesh": {"name": "Figure Box", "primitive": "cube"}}
            )
        return self.box_mesh

    def kit_component(self, kind, look, game_object, name, pending):
        # A button with a web address is the kit's URL button.
        script = "UIUrlButton" if kind == "button" and "url" in look else KIT_SCRIPTS[kind]
        fields = {"m_GameObject": game_object, "m_Enabled": True, "m_Script": self.script(script)}
        if kind == "label":
            fields.update(
                {
                    "text": look.get("text", ""),
                    "anchor": look.get("anchor", 4),
                    "alignment": look.get("alignment", 1),
                    "pixelPerfect": 1,
                    "characterSize": look.get("characterSize", 1.0),
                    "characterSpacing": 1,
                    "lineSpacing": 1.1,
                    "color": colour(look.get("color")),
                    "multiline": 1,
                    "maxWidth": look.get("maxWidth", 800),
                    "parseColorTags": 1,
                }
            )
            return self.add("MonoBehaviour", fields)
        width, height = look["size"]
        frame = look.get("frame", "key" if kind != "sprite" else "panel")
        frames = CURRENCY_FRAMES if look.get("currency") else look.get("frames", {})
        states = [
            dict(STATE_KEYS, name=state, frameTextureIds=[frames.get(state, frame)])
            for state in STATES.get(kind, [frame])
        ]
        fields.update(
            {
                "plane": 0,
                "winding": 1,
                "anchorMode": 4,
                "color": colour(look.get("color")),
                "width": width,
                "height": height,
                "states": states,
            }
        )
        if kind in ("button", "toggle"):
            fields.update({"labelText": look.get("text", ""), "fireOn": 3})
            if "notify" in look:
                fields["notifyTarget"], fields["notifyMethod"] = look["notify"]
            if "url" in look:
                fields["url"] = look["url"]
            if kind == "toggle":
                fields.update(
                    {
                        "value": look.get("value", False),
                        "groupId": look.get("group", 0),
                        "groupByParent": look.get("groupByParent", True),
                    }
                )
        if kind == "field":
            inset = look.get("inset", [0, 0])
            fields.update(
                {
                    "focusTriggerEvent": 1,
                    "lengthLimit": look.get("limit", 20),
                    "maskText": "*",
                    "textInset": {"x": inset[0], "y": inset[1]},
                    "cursorSize": {"x": 2, "y": 24},
                    "cursorOffset": {"x": 0, "y": 0, "z": -0.1},
                }
            )
        made = self.add("MonoBehaviour", {}, atlasFrames=self.atlas)
        component = self.objects[-1]
        # Notify targets and other references resolve once the whole prefab is named.
        pending.append((name, component, fields))
        return made

    def resolve(self, value, names):
        if isinstance(value, dict):
            return {key: self.resolve(item, names) for key, item in value.items()}
        if isinstance(value, list):
            return [self.resolve(item, names) for item in value]
        if isinstance(value, str) and value.startswith("#"):
            return self.reference(value[1:], names)
        return value

    # "#Node" is the node's kit component (its transform when it has none), "#Node.transform" and
    # "#Node.gameObject" those, "#Node:Class" its script component of that class.
    def reference(self, text, names):
        part = None
        if ":" in text:
            text, part = text.split(":", 1)
        elif text.endswith(".transform") or text.endswith(".gameObject"):
            text, part = text.rsplit(".", 1)
        if text not in names:
            raise LayoutError("no node named %r" % text)
        record = names[text]
        if record is None:
            raise LayoutError("several nodes are named %r" % text)
        if part is None:
            if record["main"] is None:
                raise LayoutError("%r has no kit component; name one of its scripts" % text)
            return record["main"]
        if part in ("transform", "gameObject"):
            return record[part]
        if part not in record["scripts"]:
            raise LayoutError("%r has no %s component" % (text, part))
        return record["scripts"][part]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as source:
            layout = json.load(source)
        expander = Expander(layout)
        for prefab in layout["prefabs"]:
            expander.prefab(prefab)
    except (OSError, ValueError, KeyError, LayoutError) as fault:
        sys.stderr.write("screen-layout.py: %s: %s\n" % (argv[1], fault))
        return 1
    with open(argv[2], "w", encoding="utf-8") as output:
        json.dump({"objects": expander.objects, "resources": expander.resources}, output, indent=1)
        output.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
