#!/usr/bin/env python3
"""Writes the engine's class list from its one description (ClassTable.txt, whose format is written at
its top): the class-ID enum, the lists of plain classes and the registration of every class. Prints
the libraries that hold the classes, for the class list's target to link.

    generate-class-table.py <table> <output folder>
"""
import os
import re
import sys

NAME = re.compile(r"^[A-Z]\w*$")
LIBRARY = re.compile(r"^Ziruz\w+$")
HEADER = re.compile(r"^[\w/]+\.h$")
FLAGS = {"plain", "abstract", "skip-tracking", "track-again"}
TRACKING = {"skip-tracking": "kSkipTracking", "track-again": "kTrackAgain"}
# Classes that only tests register take IDs above the player's, never from a gap of its table.
TEST_CLASS_COUNT = 32


class Failure(Exception):
    pass


class Row:
    def __init__(self, number, fields):
        if len(fields) not in (5, 6):
            raise Failure("line %d: expected ID, name, base, library, header and optional flags" % number)
        text_id, self.name, self.base, self.library, self.header = fields[:5]
        self.flags = set(fields[5].split(",")) if len(fields) == 6 else set()
        if not text_id.isdigit():
            raise Failure("line %d: the class ID %r is not a number" % (number, text_id))
        self.id = int(text_id)
        if not NAME.match(self.name) or (self.base != "-" and not NAME.match(self.base)):
            raise Failure("line %d: %r or %r is no class name" % (number, self.name, self.base))
        if not LIBRARY.match(self.library):
            raise Failure("line %d: %r is no library of the engine" % (number, self.library))
        if not HEADER.match(self.header):
            raise Failure("line %d: %r is no header path" % (number, self.header))
        unknown = self.flags - FLAGS
        if unknown:
            raise Failure("line %d: unknown flags %s" % (number, ", ".join(sorted(unknown))))
        if "plain" not in self.flags and self.flags:
            raise Failure("line %d: only a plain class takes flags; a built class declares them itself" % number)
        if len(self.flags & set(TRACKING)) > 1:
            raise Failure("line %d: a class is tracked one way" % number)
        self.number = number

    @property
    def plain(self):
        return "plain" in self.flags

    @property
    def list_name(self):
        return "ZIRUZ_PLAIN_CLASSES_" + os.path.splitext(os.path.basename(self.header))[0]


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                rows.append(Row(number, line.split()))
    if not rows or rows[0].base != "-":
        raise Failure("the first line is the root class, with no base")
    seen = {}
    ids = {}
    for row in rows:
        if row.name in seen:
            raise Failure("line %d: %s is on line %d already" % (row.number, row.name, seen[row.name].number))
        if row.id in ids:
            raise Failure("line %d: ID %d belongs to %s" % (row.number, row.id, ids[row.id].name))
        if row is not rows[0] and row.base not in seen:
            raise Failure("line %d: the base %s of %s comes later or not at all" % (row.number, row.base, row.name))
        seen[row.name] = row
        ids[row.id] = row
    stems = {}
    for row in rows:
        if row.plain and stems.setdefault(row.list_name, row.header) != row.header:
            raise Failure("line %d: two headers of plain classes share the name %s" % (row.number, row.list_name))
    return rows


def class_ids(rows):
    count = max(row.id for row in rows) + 1
    lines = [
        "#pragma once",
        "",
        "// The class identifiers of the player's engine classes, as files and scripts know them; written",
        "// from Runtime/BaseClasses/ClassTable.txt by the build.",
        "enum ClassIDType : int",
        "{",
    ]
    lines += ["    k%sClassID = %d," % (row.name, row.id) for row in sorted(rows, key=lambda row: row.id)]
    lines += [
        "",
        "    // One above the highest: the player's maximum class ID, the size of the class tables.",
        "    kPlayerClassIDCount = %d," % count,
        "",
        "    // Classes that exist only in tests take IDs from this range above the player's, never a gap",
        "    // of the player's table, which files may name. A program that registers such classes raises",
        "    // the registry's maximum to kClassIDCountWithTestClasses.",
        "    kFirstTestClassID = kPlayerClassIDCount,",
        "    kTestClassIDCount = %d," % TEST_CLASS_COUNT,
        "    kClassIDCountWithTestClasses = kFirstTestClassID + kTestClassIDCount,",
        "};",
    ]
    return lines


def plain_lists(rows):
    lines = [
        "#pragma once",
        "",
        "// The plain classes of each header that defines them, bases first, written from",
        "// Runtime/BaseClasses/ClassTable.txt by the build: PLAIN(class, base, abstract, tracking).",
    ]
    lists = {}
    for row in rows:
        if row.plain:
            tracking = next((TRACKING[flag] for flag in row.flags if flag in TRACKING), "kInheritTracking")
            abstract = "true" if "abstract" in row.flags else "false"
            lists.setdefault(row.list_name, []).append(
                "PLAIN(%s, %s, %s, %s)" % (row.name, row.base, abstract, tracking)
            )
    for name, entries in lists.items():
        lines.append("#define %s(PLAIN) \\" % name)
        lines += ["    %s \\" % entry for entry in entries[:-1]]
        lines.append("    %s" % entries[-1])
    return lines


def registration(rows):
    registered = rows[1:]
    headers = sorted({row.header for row in registered})
    lines = ['#include "Runtime/BaseClasses/RegisterAllClasses.h"']
    lines += ['#include "%s"' % header for header in headers]
    lines += ["#include <type_traits>", "", "// Written from Runtime/BaseClasses/ClassTable.txt by the build.", ""]
    for row in registered:
        lines.append(
            "static_assert(std::is_same_v<%s::Super, %s> && %s::kClassID == k%sClassID,"
            % (row.name, row.base, row.name, row.name)
        )
        lines.append('              "%s: the class table gives another base or ID than its declaration");' % row.name)
    lines += ["", "void RegisterAllClasses()", "{", "    RegisterMaximumClassID(kPlayerClassIDCount);"]
    lines += ["    RegisterClassCallbacks<%s>();" % row.name for row in registered]
    lines.append("}")
    return lines


def write_if_changed(path, lines):
    text = "\n".join(lines) + "\n"
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    table, out = sys.argv[1:]
    try:
        rows = read_table(table)
    except Failure as failure:
        sys.exit("%s: %s" % (table, failure))
    folder = os.path.join(out, "Runtime", "BaseClasses")
    write_if_changed(os.path.join(folder, "ClassIDs.h"), class_ids(rows))
    write_if_changed(os.path.join(folder, "PlainClassList.h"), plain_lists(rows))
    write_if_changed(os.path.join(folder, "RegisterAllClasses.cpp"), registration(rows))
    libraries = []
    for row in rows:
        if row.library not in libraries:
            libraries.append(row.library)
    print(";".join(libraries), end="")


if __name__ == "__main__":
    main()
