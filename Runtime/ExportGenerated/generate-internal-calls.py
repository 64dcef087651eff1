#!/usr/bin/env python3
"""Writes the internal-call table from its description (InternalCalls.txt).

Each section "[Namespace.Class : NativeType]" names a managed class and the engine class of its
instance, "record" for a wrapper of a native record (its first field is the record's pointer,
given to the expression as "self", a void*), or "-" for a class whose calls are all static. Each call line reads

    [static] <result> <member>(<type> <name>, ...) = <native expression>

where the expression names the instance "self" (a reference) and the parameters by name.
Parameter types: int, long, float, bool, string, object, Type, an engine class, each engine class or
Type with a "!" when the call needs it (null raises NullReferenceException "(null)", before the
instance is resolved), and "ref" or "out" before a value type of VALUES (Vector3, Quaternion, the
joint records ...), which the expression sees as a reference to the caller's variable. Results: void,
int, long, float, bool, string, object, a value type, or an engine class (returned as its managed
wrapper). An "include <header>" line adds a header the natives need. A call line may begin with
"raw" for a native that never blocks or waits: the runtime then calls it without making the thread
safe for its collector first, a switch that costs more than a short native such as a transform
getter.

A line "direct <member>" registers a native written by hand in the runtime's own calling convention
(value types by pointer), named after its key: VarurIzorov.Quaternion::Slerp is
VarurIzorov_Quaternion_Slerp.
"""
import re
import sys

SCALARS = {"int": "int32_t", "long": "int64_t", "float": "float", "bool": "MonoBoolean"}
# The managed value types and the engine types that share their layouts.
VALUES = {"Vector2": "Vector2f", "Vector3": "Vector3f", "Quaternion": "Quaternionf", "Matrix4x4": "Matrix4x4f",
          "Bounds": "AABB", "JointMotor": "JointMotor", "JointSpring": "JointSpring", "JointLimits": "JointLimits",
          "SoftJointLimit": "SoftJointLimit", "JointDrive": "JointDrive", "WheelFrictionCurve": "WheelFrictionCurve",
          "WheelHit": "ScriptWheelHit"}
LINE = re.compile(r"^(raw\s+)?(static\s+)?(\S+)\s+([\w.]+)\((.*)\)\s*=\s*(.+)$")


class Failure(Exception):
    pass


def parse(path):
    includes, sections, keys = [], [], set()
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            if line.startswith("include "):
                includes.append(line.split(None, 1)[1])
            elif line.startswith("direct "):
                if current is None:
                    raise Failure("%s: direct call outside a section" % where)
                member = line.split(None, 1)[1].strip()
                key = "%s::%s" % (current["class"], member)
                if key in keys:
                    raise Failure("%s: %s is described twice" % (where, key))
                keys.add(key)
                current["calls"].append({"key": key, "direct": key.replace("::", "_").replace(".", "_")})
            elif line.startswith("["):
                m = re.match(r"^\[([\w.]+)\s*:\s*(\w+|-)\]$", line)
                if not m:
                    raise Failure("%s: bad section %r" % (where, line))
                current = {"class": m.group(1), "native": m.group(2), "calls": []}
                sections.append(current)
            else:
                m = LINE.match(line)
                if not m or current is None:
                    raise Failure("%s: bad call %r" % (where, line))
                is_raw, is_static, result, member, params, body = m.groups()
                key = "%s::%s" % (current["class"], member)
                if key in keys:
                    raise Failure("%s: %s is described twice" % (where, key))
                keys.add(key)
                parameters = []
                for p in filter(None, (x.strip() for x in params.split(","))):
                    words = p.split()
                    if len(words) == 3 and words[0] in ("ref", "out") and words[1] in VALUES:
                        parameters.append((words[1] + "&", words[2]))
                    elif len(words) == 2 and words[0] not in VALUES:
                        parameters.append((words[0], words[1]))
                    else:
                        raise Failure("%s: bad parameter %r" % (where, p))
                if not is_static and current["native"] == "-":
                    raise Failure("%s: %s needs an engine class for its instance" % (where, key))
                current["calls"].append({"key": key, "member": member, "static": bool(is_static),
                                         "raw": bool(is_raw), "result": result, "params": parameters,
                                         "body": body})
    return includes, sections


def managed_type(kind):
    base = kind.rstrip("!&")
    if kind.endswith("&"):
        return VALUES[base] + "*"
    if base in VALUES:
        return VALUES[base]
    if base in SCALARS:
        return SCALARS[base]
    if base == "string":
        return "MonoString*"
    if base == "Type":
        return "MonoReflectionType*"
    return "MonoObject*"


def result_type(result):
    return "void" if result == "void" else managed_type(result)


def neutral(result):
    if result == "void":
        return "return;"
    if result in SCALARS:
        return "return 0;"
    if result in VALUES:
        return "return {};"
    return "return nullptr;"


def thunk(section, call):
    name = "%s_%s" % (section["class"].replace(".", "_"), call["member"].replace(".", "_"))
    args, checks, converts = [], [], []
    if not call["static"]:
        args.append("MonoObject* managedSelf")
    for kind, pname in call["params"]:
        base, required = kind.rstrip("!&"), kind.endswith("!")
        args.append("%s managed_%s" % (managed_type(kind), pname))
        if required:
            checks.append("    if (managed_%s == nullptr)\n    {\n        RaiseNullReferenceExceptionFormat(\"(null)\");\n"
                          "        %s\n    }" % (pname, neutral(call["result"])))
        if kind.endswith("&"):
            converts.append("    %s& %s = *managed_%s;" % (VALUES[base], pname, pname))
        elif base in SCALARS:
            if base == "bool":
                converts.append("    [[maybe_unused]] const bool %s = managed_%s != 0;" % (pname, pname))
            else:
                converts.append("    [[maybe_unused]] const %s %s = managed_%s;" % (SCALARS[base], pname, pname))
        elif base == "string":
            converts.append("    const std::string %s = MonoStringToCpp(managed_%s);" % (pname, pname))
        elif base == "object":
            converts.append("    [[maybe_unused]] MonoObject* %s = managed_%s;" % (pname, pname))
        elif base == "Type":
            converts.append("    [[maybe_unused]] MonoClass* %s = MonoTypeToClass(managed_%s);" % (pname, pname))
        else:
            converts.append("    %s* %s = ManagedObjectToNative<%s>(managed_%s);" % (base, pname, base, pname))
    lines = ["%s %s(%s)" % (result_type(call["result"]), name, ", ".join(args)), "{"]
    lines += checks
    if not call["static"] and section["native"] == "record":
        lines.append("    void* self = GetManagedRecordPointer(managedSelf);")
    elif not call["static"]:
        native = section["native"]
        lines.append("    %s* selfPointer = ManagedObjectToNative<%s>(managedSelf);" % (native, native))
        lines.append("    if (selfPointer == nullptr)\n    {\n        RaiseNullReferenceException();\n        %s\n    }"
                     % neutral(call["result"]))
        # Some calls only need the instance to exist.
        lines.append("    [[maybe_unused]] %s& self = *selfPointer;" % native)
    lines += converts
    result, body = call["result"], call["body"]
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


def generate(includes, sections):
    out = ["// Generated from InternalCalls.txt by generate-internal-calls.py: edit those instead.",
           '#include "Runtime/ExportGenerated/InternalCallTable.h"',
           '#include "Runtime/Mono/ManagedWrapper.h"',
           '#include "Runtime/Mono/ScriptingExceptions.h"',
           '#include "Runtime/Mono/ScriptingStrings.h"',
           '#include "Runtime/Mono/ScriptingTypes.h"']
    out += ['#include "%s"' % i for i in includes]
    out += ["#include <cstdint>", "#include <cstring>", "#include <string>",
            "#include <mono/metadata/object.h>", "", "namespace", "{"]
    entries = []
    for section in sections:
        for call in section["calls"]:
            if "direct" in call:
                entries.append((call["key"], call["direct"], False))
                continue
            name, text = thunk(section, call)
            out.append(text)
            out.append("")
            entries.append((call["key"], name, call["raw"]))
    out.append("    const InternalCall kInternalCalls[] = {")
    for key, name, raw in entries:
        out.append('        { "%s", reinterpret_cast<const void*>(&%s)%s },' % (key, name, ", true" if raw else ""))
    out += ["    };", "}", "",
            "const InternalCall* GetInternalCalls(size_t& count)", "{",
            "    count = sizeof(kInternalCalls) / sizeof(kInternalCalls[0]);", "    return kInternalCalls;", "}", "",
            "void RegisterAllStrippedInternalCalls() { RegisterInternalCalls(kInternalCalls); }", "",
            "bool IsInternalCallRegistered(const char* key)", "{",
            "    for (const InternalCall& call : kInternalCalls)",
            "        if (std::strcmp(call.key, key) == 0)", "            return true;",
            "    return false;", "}"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate-internal-calls.py <description> <output.cpp>")
    try:
        text = generate(*parse(sys.argv[1]))
    except Failure as failure:
        sys.exit(str(failure))
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
