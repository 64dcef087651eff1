#!/usr/bin/env python3
"""Writes the internal calls of VarurIzorov.dll from their one description (InternalCalls.txt): the
native table, one translation unit per area, and the managed declarations, one file per area. The
description's format is written at the top of InternalCalls.txt.

    generate-internal-calls.py <description> native <output folder>
    generate-internal-calls.py <description> managed <output folder>
    generate-internal-calls.py <description> areas <output folder>

"areas" writes the native areas and, in place of the engine's table, RegisterInternalCallAreas():
for a program (the managed test host) whose own calls are described apart.
"""
import os
import re
import sys

# The first line of every file written, naming the description it comes from.
GENERATED = "// Generated from %s by generate-internal-calls.py: edit those instead."

SCALARS = {
    "int": "int32_t",
    "short": "int16_t",
    "long": "int64_t",
    "float": "float",
    "double": "double",
    "uint": "uint32_t",
    "ulong": "uint64_t",
    "bool": "MonoBoolean",
    "char": "uint16_t",
    "IntPtr": "intptr_t",
}
# The managed value types and the engine types that share their layouts.
VALUES = {
    "Vector2": "Vector2f",
    "Vector3": "Vector3f",
    "Quaternion": "Quaternionf",
    "Matrix4x4": "Matrix4x4f",
    "Bounds": "AABB",
    "Ray": "Ray",
    "Color": "ColorRGBAf",
    "Rect": "Rectf",
    "Keyframe": "ScriptKeyframe",
    "JointMotor": "JointMotor",
    "JointSpring": "JointSpring",
    "JointLimits": "JointLimits",
    "SoftJointLimit": "SoftJointLimit",
    "JointDrive": "JointDrive",
    "WheelFrictionCurve": "WheelFrictionCurve",
    "WheelHit": "ScriptWheelHit",
    "RaycastHit": "ScriptRaycastHit",
    "Touch": "Touch",
    "AccelerationEvent": "AccelerationEvent",
    "iPhoneTouch": "Touch",
    "iPhoneAccelerationEvent": "AccelerationEvent",
    "LocationInfo": "LocationInfo",
    "Vector4": "Vector4f",
    "Resolution": "ScreenManager::Resolution",
    "GUIStyleValues": "GUIStyleValues",
    "NetworkViewID": "NetworkViewID",
    "InternalEmitParticleArguments": "EmitParticleArguments",
    "NavMeshHit": "NavMeshHit",
    "OffMeshLinkData": "OffMeshLinkData",
    "TreeInstance": "TreeInstance",
    # Records holding managed references: their natives find their fields by offset.
    "RenderBuffer": "ScriptRenderBuffer",
    "Internal_DrawMeshTRArguments": "ScriptDrawMeshTRArguments",
    "Internal_DrawMeshMatrixArguments": "ScriptDrawMeshMatrixArguments",
    "RenderArguments": "TreeRenderArguments",
    "InternalDrawTextureArguments": "ScriptDrawTextureArguments",
    "Internal_DrawArguments": "ScriptGUIDrawArguments",
    "TouchScreenKeyboard_InternalConstructorHelperArguments": "KeyboardConstructorArguments",
    "iPhoneKeyboard_InternalConstructorHelperArguments": "KeyboardConstructorArguments",
}
# Managed types the natives take as the runtime's own objects.
PASSED = {"object", "Array"}
MODIFIERS = ("public", "internal", "protected", "private", "static", "override", "new")
SECTION = re.compile(r"^\[(struct\s+)?([\w.]+)\s*:\s*(record\s+\w+|\w+|-)\]$")
DECLARATION = re.compile(r"^((?:(?:public|internal|sealed|static|abstract)\s+)*)(class|struct)\s+(\w+)(\s*:\s*.+)?$")
CALL = re.compile(r"^((?:\[[^\]]*\]\s*)*)(.*?)(?<![\w.])([\w.]+)$")
KIND = re.compile(r"^([\w.]+(?:\[,*\])?)(?:\((\w+)\))?(!)?$")


class Failure(Exception):
    pass


class Type:
    """A managed type as the line writes it, and the form the native takes it in."""

    def __init__(self, text, enums, where):
        m = KIND.match(text)
        if not m:
            raise Failure("%s: bad type %r" % (where, text))
        self.managed, native, required = m.groups()
        self.required = bool(required)
        if native:
            self.native = native
        elif self.managed in enums:
            self.native = "int"
        elif self.managed.endswith("]") or self.managed in PASSED:
            self.native = "object"
        else:
            self.native = self.managed
        if self.native in VALUES and self.managed != self.native:
            raise Failure("%s: %s cannot cross as %s" % (where, self.managed, self.native))

    def c(self, by_reference=False):
        if by_reference:
            return VALUES.get(self.native, SCALARS.get(self.native, "MonoString*")) + "*"
        if self.native in VALUES:
            return VALUES[self.native]
        if self.native in SCALARS:
            return SCALARS[self.native]
        return {"string": "MonoString*", "Type": "MonoReflectionType*", "void": "void"}.get(self.native, "MonoObject*")


class Parameter:
    def __init__(self, text, enums, where):
        words = text.split()
        self.mode = words[0] if words[0] in ("ref", "out") else ""
        if len(words) != (3 if self.mode else 2):
            raise Failure("%s: bad parameter %r" % (where, text))
        self.type = Type(words[-2], enums, where)
        self.name = words[-1]
        if (
            self.mode
            and self.type.native not in VALUES
            and self.type.native not in SCALARS
            and self.type.native != "string"
        ):
            raise Failure("%s: only value types, scalars and strings cross by reference, not %r" % (where, text))

    def managed(self):
        return ("%s %s %s" % (self.mode, self.type.managed, self.name)).strip()


def parse_call(section, line, enums, where):
    declaration, _, body = (x.strip() for x in line.partition(" = "))
    # The parameter list is the bracket that closes the declaration.
    depth, start = 0, None
    for i in range(len(declaration) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(declaration[i], 0)
        if depth == 0:
            start = i
            break
    m = CALL.match(declaration[:start]) if declaration.endswith(")") and start else None
    if not m:
        raise Failure("%s: bad call %r" % (where, line))
    attributes, head, member = m.groups()
    params = declaration[start + 1 : -1]
    body = body or None
    words = head.split()
    call = {"attributes": re.findall(r"\[[^\]]*\]", attributes), "member": member, "body": body, "where": where}
    for flag in ("raw", "direct", "bare"):
        call[flag] = bool(words) and words[0] == flag
        if call[flag]:
            words = words[1:]
    call["modifiers"] = [w for w in words[:-1] if w in MODIFIERS]
    if len(words) != len(call["modifiers"]) + 1:
        raise Failure("%s: bad modifiers %r" % (where, head))
    call["static"] = "static" in call["modifiers"]
    call["result"] = Type(words[-1], enums, where)
    call["params"] = [
        Parameter(p, enums, where) for p in filter(None, (x.strip() for x in re.split(r",(?![^\[]*\])", params)))
    ]
    call["key"] = "%s::%s" % (section["class"], member)
    if call["direct"] == (body is not None):
        raise Failure("%s: a direct call has no expression, every other call one" % where)
    # A static call with the instance first, named self, resolves it as an instance call does.
    first = call["params"][0] if call["params"] else None
    call["self"] = not call["static"] or (
        first is not None
        and first.name == "self"
        and not first.mode
        and first.type.managed == section["class"].split(".")[-1]
        and first.type.native == first.type.managed
        and not first.type.required
    )
    if call["self"] and section["native"] == "-" and not call["direct"]:
        raise Failure("%s: %s needs an engine class for its instance" % (where, call["key"]))
    if call["bare"] and not member.startswith("INTERNAL_"):
        raise Failure("%s: only an INTERNAL_ form has a wrapper to leave out" % where)
    return call


def parse(path):
    areas, enums, keys, declared = [], set(), set(), set()
    area = section = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            if line.startswith("area "):
                area = {"name": line.split(None, 1)[1], "includes": [], "usings": [], "installs": [], "sections": []}
                areas.append(area)
                section = None
            elif line.startswith("enum "):
                enums.update(line.split()[1:])
            elif area is None:
                raise Failure("%s: everything but enums belongs to an area" % where)
            elif line.startswith("include "):
                area["includes"].append(line.split(None, 1)[1])
            elif line.startswith("using "):
                area["usings"].append(line.split(None, 1)[1])
            elif line.startswith("install "):
                area["installs"].append(line.split(None, 1)[1])
            elif SECTION.match(line):
                struct, name, native = SECTION.match(line).groups()
                section = {"class": name, "native": native, "struct": bool(struct), "calls": [], "twins": []}
                area["sections"].append(section)
            elif section is None:
                raise Failure("%s: a call outside a section" % where)
            elif line.startswith("twin "):
                if section["calls"]:
                    raise Failure("%s: a twin comes before the section's calls" % where)
                twin = dict(section, **{"class": line.split(None, 1)[1], "calls": [], "twins": []})
                area["sections"].append(twin)
                section["twins"].append(twin)
            elif DECLARATION.match(line):
                modifiers, kind, name, bases = DECLARATION.match(line).groups()
                if name != section["class"].split(".")[-1] or (kind == "struct") != section["struct"]:
                    raise Failure("%s: the declaration of another type than the section's" % where)
                if section["class"] in declared:
                    raise Failure("%s: %s is declared twice" % (where, section["class"]))
                declared.add(section["class"])
                section["declaration"] = "%s partial %s %s%s" % (" ".join(modifiers.split()), kind, name, bases or "")
            else:
                # A twin's line is the section's with the class's name in the twin's.
                short = section["class"].split(".")[-1]
                for target in [section] + section["twins"]:
                    text = re.sub(r"\b%s(?=_|\b)" % short, target["class"].split(".")[-1], line)
                    call = parse_call(target, text, enums, where)
                    if call["key"] in keys:
                        raise Failure("%s: %s is described twice" % (where, call["key"]))
                    keys.add(call["key"])
                    target["calls"].append(call)
    return areas


# The native side.


def neutral(result):
    if result.native == "void":
        return "return;"
    if result.native in SCALARS:
        return "return 0;"
    if result.native in VALUES:
        return "return {};"
    return "return nullptr;"


def native_name(section, call):
    return "%s_%s" % (section["class"].replace(".", "_"), call["member"].replace(".", "_"))


def instance(section, call, lines):
    if section["native"] == "object":
        lines.append("    [[maybe_unused]] MonoObject* self = managedSelf;")
    elif section["native"] == "record":
        lines.append("    void* self = GetManagedRecordPointer(managedSelf);")
    else:
        native = section["native"].split()[-1]
        if section["native"].startswith("record "):
            lines.append(
                "    %s* selfPointer = static_cast<%s*>(GetManagedRecordPointer(managedSelf));" % (native, native)
            )
        elif call["static"]:
            lines.append("    %s* selfPointer = ManagedObjectToNative<%s>(managedSelf);" % (native, native))
        else:
            # The runtime's wrapper of an instance call has raised for a null instance already.
            lines.append("    %s* selfPointer = ManagedSelfToNative<%s>(managedSelf);" % (native, native))
        lines.append(
            "    if (selfPointer == nullptr)\n    {\n        RaiseNullReferenceException();\n        %s\n    }"
            % neutral(call["result"])
        )
        # Some calls only need the instance to exist.
        lines.append("    [[maybe_unused]] %s& self = *selfPointer;" % native)


def thunk(section, call):
    name = native_name(section, call)
    params = call["params"][1:] if call["static"] and call["self"] else call["params"]
    args, checks, converts = [], [], []
    if call["self"]:
        args.append("MonoObject* managedSelf")
    for p in params:
        kind, pname = p.type.native, p.name
        args.append("%s managed_%s" % (p.type.c(bool(p.mode)), pname))
        if p.type.required:
            checks.append(
                '    if (managed_%s == nullptr)\n    {\n        RaiseNullReferenceExceptionFormat("(null)");\n'
                "        %s\n    }" % (pname, neutral(call["result"]))
            )
        if p.mode:
            converts.append(
                "    %s& %s = *managed_%s;" % (VALUES.get(kind, SCALARS.get(kind, "MonoString*")), pname, pname)
            )
        elif kind == "bool":
            converts.append("    [[maybe_unused]] const bool %s = managed_%s != 0;" % (pname, pname))
        elif kind in SCALARS:
            converts.append("    [[maybe_unused]] const %s %s = managed_%s;" % (SCALARS[kind], pname, pname))
        elif kind == "string":
            converts.append("    const std::string %s = MonoStringToCpp(managed_%s);" % (pname, pname))
        elif kind == "object":
            converts.append("    [[maybe_unused]] MonoObject* %s = managed_%s;" % (pname, pname))
        elif kind == "Type":
            converts.append("    [[maybe_unused]] MonoClass* %s = MonoTypeToClass(managed_%s);" % (pname, pname))
        elif kind in VALUES:
            raise Failure("%s: a value type crosses by reference" % call["where"])
        else:
            converts.append("    %s* %s = ManagedObjectToNative<%s>(managed_%s);" % (kind, pname, kind, pname))
    lines = ["%s %s(%s)" % (call["result"].c(), name, ", ".join(args)), "{"]
    lines += checks
    if call["self"]:
        instance(section, call, lines)
    lines += converts
    result, body = call["result"].native, call["body"]
    if result == "void":
        lines.append("    %s;" % body)
    elif result == "bool":
        lines.append("    return (%s) ? 1 : 0;" % body)
    elif result in SCALARS or result in VALUES or result == "object":
        lines.append("    return %s;" % body)
    elif result == "string":
        lines.append("    return MonoStringNew(%s);" % body)
    else:
        lines.append("    return NativeObjectToManaged(%s);" % body)
    lines.append("}")
    return name, "\n".join(lines)


def direct_signature(section, call):
    """The signature a hand-written native must have: the runtime's convention, value types by pointer."""
    result = call["result"]
    results = "bool" if result.native == "bool" else result.c()
    params = []
    if not call["static"]:
        params.append(VALUES[section["class"].split(".")[-1]] + "*" if section["struct"] else "MonoObject*")
    params += ["bool" if p.type.native == "bool" and not p.mode else p.type.c(bool(p.mode)) for p in call["params"]]
    # The runtime hands arrays over as arrays.
    if result.managed.endswith("[]") and result.native == "object":
        results = "MonoArray*"
    for i, p in enumerate(call["params"]):
        if p.type.managed.endswith("[]") and p.type.native == "object":
            params[i + (0 if call["static"] else 1)] = "MonoArray*"
    return results, params


def generate_area(area):
    out = [
        GENERATED,
        '#include "Runtime/ExportGenerated/InternalCallTable.h"',
        '#include "Runtime/ExportGenerated/DirectNativeCheck.h"',
        '#include "Runtime/Mono/ManagedWrapper.h"',
        '#include "Runtime/Mono/ScriptingExceptions.h"',
        '#include "Runtime/Mono/ScriptingStrings.h"',
        '#include "Runtime/Mono/ScriptingTypes.h"',
    ]
    out += ['#include "%s"' % i for i in area["includes"]]
    out += ["#include <cstdint>", "#include <string>", "#include <mono/metadata/object.h>", ""]
    entries, thunks = [], []
    for section in area["sections"]:
        for call in section["calls"]:
            if call["direct"]:
                name = native_name(section, call)
                results, params = direct_signature(section, call)
                out.append(
                    'static_assert(IsDirectNative<%s(%s)>(&%s), "%s has the wrong signature");'
                    % (results, ", ".join(params), name, call["key"])
                )
                entries.append((call["key"], name, False))
                continue
            name, text = thunk(section, call)
            thunks += [text, ""]
            entries.append((call["key"], name, call["raw"]))
    out += ["", "namespace", "{"] + thunks
    # Named by area, as the build compiles several areas' files as one.
    calls = "k%sInternalCalls" % area["name"]
    install = "Install%sBridges" % area["name"]
    out.append("    const InternalCall %s[] = {" % calls)
    for key, name, raw in entries:
        out.append('        { "%s", reinterpret_cast<const void*>(&%s)%s },' % (key, name, ", true" if raw else ""))
    out.append("    };")
    if area["installs"]:
        out += ["", "    void %s()" % install, "    {"] + ["        %s;" % i for i in area["installs"]] + ["    }"]
    out += [
        "}",
        "",
        "InternalCallList Get%sInternalCalls()" % area["name"],
        "{",
        "    return { %s, sizeof(%s) / sizeof(%s[0])%s };"
        % (calls, calls, calls, ", &" + install if area["installs"] else ""),
        "}",
    ]
    return "\n".join(out) + "\n"


def generate_table(areas):
    out = [GENERATED, '#include "Runtime/ExportGenerated/InternalCallTable.h"', "#include <cstring>", ""]
    out += ["InternalCallList Get%sInternalCalls();" % a["name"] for a in areas]
    out += ["", "namespace", "{", "    InternalCallList (*const kAreas[])() = {"]
    out += ["        &Get%sInternalCalls," % a["name"] for a in areas]
    out += [
        "    };",
        "}",
        "",
        "void RegisterAllStrippedInternalCalls()",
        "{",
        "    for (auto* area : kAreas)",
        "    {",
        "        const InternalCallList list = area();",
        "        RegisterInternalCalls(list.calls, list.count);",
        "        if (list.installBridges != nullptr)",
        "            list.installBridges();",
        "    }",
        "}",
        "",
        "bool IsInternalCallRegistered(const char* key)",
        "{",
        "    for (auto* area : kAreas)",
        "    {",
        "        const InternalCallList list = area();",
        "        for (size_t i = 0; i < list.count; ++i)",
        "            if (std::strcmp(list.calls[i].key, key) == 0)",
        "                return true;",
        "    }",
        "    return false;",
        "}",
    ]
    return "\n".join(out) + "\n"


def generate_area_list(areas):
    out = [GENERATED, '#include "Runtime/ExportGenerated/InternalCallTable.h"', ""]
    out += ["InternalCallList Get%sInternalCalls();" % a["name"] for a in areas]
    out += ["", "void RegisterInternalCallAreas()", "{", "    for (auto* area : {"]
    out += ["             &Get%sInternalCalls," % a["name"] for a in areas]
    out += [
        "         })",
        "    {",
        "        const InternalCallList list = area();",
        "        RegisterInternalCalls(list.calls, list.count);",
        "        if (list.installBridges != nullptr)",
        "            list.installBridges();",
        "    }",
        "}",
    ]
    return "\n".join(out) + "\n"


# The managed side.

IMPL = "[MethodImpl(MethodImplOptions.InternalCall)]"
INLINE = "[MethodImpl(MethodImplOptions.AggressiveInlining)]"


def declaration(words):
    return " ".join(w for w in words if w)


def extern_method(section, call, modifiers, indent):
    member = call["member"]
    params = ", ".join(p.managed() for p in call["params"])
    if member == ".ctor":
        head = declaration(modifiers + ["extern", section["class"].split(".")[-1]])
    else:
        head = declaration(modifiers + ["extern", call["result"].managed, member])
    return [indent + a for a in call["attributes"]] + [indent + IMPL, "%s%s(%s);" % (indent, head, params)]


def managed_members(section, calls):
    """The managed text of one class's calls, in the description's order."""
    ind = " " * 8
    out, done = [], set()
    by_member = {c["member"]: c for c in calls}
    for call in calls:
        member = call["member"]
        if member in done:
            continue
        done.add(member)
        static = ["static"] if call["static"] else []
        m = re.match(r"^(INTERNAL_)?([gs]et)_(\w+)$", member)
        if m and not call["bare"]:
            wrapped, _, name = m.groups()
            prefix = ("INTERNAL_" if wrapped else "") + "%s_" + name
            get, set_ = by_member.get(prefix % "get"), by_member.get(prefix % "set")
            accessors = [c for c in (get, set_) if c]
            done.update(c["member"] for c in accessors)
            for c in accessors:
                if c["modifiers"] != call["modifiers"] or c["bare"]:
                    raise Failure("%s: both accessors of %s are declared alike" % (c["where"], name))
            kind = (get["params"][0].type if wrapped else get["result"]) if get else set_["params"][-1].type
            attributes = sum((c["attributes"] for c in accessors), [])
            if not wrapped:
                out += [ind + a for a in attributes]
                out.append(ind + declaration(call["modifiers"] + ["extern", kind.managed, name]))
                out.append(ind + "{")
                for c, word in ((get, "get"), (set_, "set")):
                    if c:
                        out += [ind + "    " + IMPL, ind + "    %s;" % word]
                out += [ind + "}", ""]
                continue
            out += [ind + a for a in attributes]
            out += [ind + declaration(call["modifiers"] + [kind.managed, name]), ind + "{"]
            # Inlined, a raw accessor's caller hands the value to the native by reference: through the
            # accessor it is packed into registers and spilled again, which stalls on the spill.
            if get:
                out += [ind + "    " + INLINE] if get["raw"] else []
                out += [
                    ind + "    get",
                    ind + "    {",
                    ind + "        %s value;" % kind.managed,
                    ind + "        %s(out value);" % get["member"],
                    ind + "        return value;",
                    ind + "    }",
                ]
            if set_:
                out += [ind + "    " + INLINE] if set_["raw"] else []
                out.append(ind + "    set { %s(ref value); }" % set_["member"])
            out += [ind + "}", ""]
            for c in accessors:
                out += extern_method(section, dict(c, attributes=[]), static, ind) + [""]
            continue
        if member.startswith("INTERNAL_CALL_") and not call["bare"]:
            name = member[len("INTERNAL_CALL_") :]
            params, args = call["params"], []
            # The instance first, named self, whatever the native makes of it, is the wrapper's this.
            first = params[0] if params else None
            instance = (
                call["static"]
                and first is not None
                and first.name == "self"
                and not first.mode
                and first.type.managed == section["class"].split(".")[-1]
            )
            if instance:
                params, args = params[1:], ["this"]
            wrapper_static = static if not instance else []
            wrapper = ", ".join(
                ("out %s %s" % (p.type.managed, p.name)) if p.mode == "out" else "%s %s" % (p.type.managed, p.name)
                for p in params
            )
            args += [("%s %s" % (p.mode, p.name)).strip() for p in params]
            out += [ind + a for a in call["attributes"]]
            modifiers = [m for m in call["modifiers"] if m != "static"] + wrapper_static
            out += [
                ind + declaration(modifiers + [call["result"].managed, name]) + "(%s)" % wrapper,
                ind + "{",
                ind
                + "    %s%s(%s);" % ("" if call["result"].managed == "void" else "return ", member, ", ".join(args)),
                ind + "}",
                "",
            ]
            out += extern_method(section, dict(call, attributes=[]), ["static"] if call["static"] else [], ind)
            out.append("")
            continue
        out += extern_method(section, call, call["modifiers"], ind) + [""]
    return out


def generate_managed(area):
    classes = {}
    for section in area["sections"]:
        entry = classes.setdefault(section["class"], {"struct": section["struct"], "calls": [], "section": section})
        entry["calls"] += section["calls"]
        entry["declaration"] = entry.get("declaration") or section.get("declaration")
    out = [GENERATED, "using System;", "using System.Collections;", "using System.Runtime.CompilerServices;"]
    out += ["using %s;" % u for u in area["usings"]]
    for full, entry in classes.items():
        namespace, name = full.rsplit(".", 1)
        members = managed_members(entry["section"], entry["calls"])
        while members and members[-1] == "":
            members.pop()
        out += [
            "",
            "namespace " + namespace,
            "{",
            "    "
            + (entry["declaration"] or "partial %s %s" % ("struct" if entry["struct"] else "class", name)).strip(),
            "    {",
        ]
        out += members
        out += ["    }", "}"]
    return "\n".join(out) + "\n"


def write(path, text):
    # An unchanged file keeps its time, so nothing that includes it is built again.
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    global GENERATED
    if len(sys.argv) != 4 or sys.argv[2] not in ("native", "managed", "areas"):
        sys.exit(__doc__.strip())
    description, side, folder = sys.argv[1:]
    GENERATED = GENERATED % os.path.basename(description)
    try:
        areas = parse(description)
        os.makedirs(folder, exist_ok=True)
        if side in ("native", "areas"):
            for area in areas:
                write(os.path.join(folder, "InternalCalls%s.cpp" % area["name"]), generate_area(area))
        if side == "native":
            write(os.path.join(folder, "InternalCallTable.cpp"), generate_table(areas))
        elif side == "areas":
            write(os.path.join(folder, "InternalCallAreas.cpp"), generate_area_list(areas))
        else:
            for area in areas:
                write(os.path.join(folder, "%s.cs" % area["name"]), generate_managed(area))
    except Failure as failure:
        sys.exit(str(failure))


if __name__ == "__main__":
    main()
