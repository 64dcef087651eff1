#!/usr/bin/env python3
"""Fails when a file includes a project header that its target may not see.

A target may include its own headers and those of the targets it links (and what they pass on
publicly), as the build describes them in <build>/layering/. A header belongs to the target that
compiles the source of the same name beside it, else to the target that lists it, else to the
lowest target of its folder (the one every other target there uses).
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
HEADER_SUFFIXES = (".h", ".hpp", ".inl")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp")


def read_layering(layering):
    targets = {}
    for name in sorted(os.listdir(layering)):
        target = name[: -len(".txt")]
        entry = {"folder": None, "sources": [], "uses": set()}
        with open(os.path.join(layering, name), encoding="utf-8") as f:
            for line in f:
                kind, _, value = line.rstrip("\n").partition(" ")
                if kind == "folder":
                    entry["folder"] = value
                elif kind == "source":
                    entry["sources"].append(value)
                elif kind == "uses":
                    entry["uses"].add(value)
        targets[target] = entry
    return targets


class Owners:
    def __init__(self, targets):
        self.targets = targets
        self.listed = defaultdict(set)
        self.folders = defaultdict(set)
        for target, entry in targets.items():
            self.folders[entry["folder"]].add(target)
            for source in entry["sources"]:
                self.listed[source].add(target)
                self.folders[os.path.dirname(source)].add(target)

    def of(self, path):
        """The targets a file belongs to, or an explanation of why it belongs to none."""
        if path in self.listed:
            return self.listed[path], None
        stem, _ = os.path.splitext(path)
        for suffix in SOURCE_SUFFIXES:
            if stem + suffix in self.listed:
                return self.listed[stem + suffix], None
        here = self.folders.get(os.path.dirname(path), set())
        lowest = {t for t in here if all(t == o or t in self.targets[o]["uses"] for o in here)}
        if len(lowest) == 1:
            return lowest, None
        if not here:
            return set(), "its folder holds no target"
        return set(), "its folder holds %s: list it in its target's sources" % ", ".join(sorted(here))


def project_header(root, including, name):
    for base in (os.path.dirname(including), root):
        path = os.path.normpath(os.path.join(base, name))
        if path.startswith(root + os.sep) and os.path.isfile(path):
            return path
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check-includes.py <source dir> <build dir>")
    root, build = (os.path.realpath(p) for p in sys.argv[1:])
    targets = read_layering(os.path.join(build, "layering"))
    owners = Owners(targets)

    checked = defaultdict(set)
    for target, entry in targets.items():
        for source in entry["sources"]:
            checked[source].add(target)
    for folder in owners.folders:
        if not os.path.isdir(folder) or folder.startswith(build):
            continue
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if name.endswith(HEADER_SUFFIXES) and path not in checked:
                found, why = owners.of(path)
                if not found:
                    print("%s: belongs to no single target (%s)" % (os.path.relpath(path, root), why))
                    checked[path] = set()
                checked[path] |= found

    faults = 0
    for path in sorted(checked):
        if not path.endswith(HEADER_SUFFIXES + SOURCE_SUFFIXES):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            header = project_header(root, path, match.group(1))
            if header is None or header.startswith(build):
                continue
            line = text.count("\n", 0, match.start()) + 1
            found, why = owners.of(header)
            if not found:
                print(
                    "%s:%d: %s belongs to no single target (%s)"
                    % (os.path.relpath(path, root), line, match.group(1), why)
                )
                faults += 1
                continue
            for target in sorted(checked[path]):
                allowed = {target} | targets[target]["uses"]
                if not found & allowed:
                    print(
                        "%s:%d: %s includes %s of %s, which it does not link"
                        % (os.path.relpath(path, root), line, target, match.group(1), "/".join(sorted(found)))
                    )
                    faults += 1
    unowned = sum(1 for p in checked if not checked[p])
    if faults or unowned:
        print("include check: %d wrong includes, %d headers without a target" % (faults, unowned))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
