#!/usr/bin/env python3
"""Checks the layers of cmake/Layers.txt against the targets the build describes in <build>/layering/
and writes the page <build>/layers.md: each layer with its folders and their targets.

Fails when a library or program is in no layer (or in two, or the table names a target the build
lacks), when a target links one of a higher layer, when a target reaches, through any links, one
the table keeps it apart from, and when the folders' graph has a cycle the table does not allow: a folder is one node, or one per layer for a folder the table splits, and an
edge runs from the folder of each target to the folder of each target it links.

    check-layers.py <source dir> <build dir>
"""
import os
import re
import sys
from collections import defaultdict

LAYER = re.compile(r"^layer\s+([^:]+):\s*(.+)$")
SPLIT = re.compile(r"^split\s+(\S+):\s*(.+)$")
CYCLE = re.compile(r"^cycle\s+([^:]+):\s*(.+)$")
APART = re.compile(r"^apart\s+([^:]+):\s*(.+)$")
TARGET = re.compile(r"^[\w.+-]+$")
ABOVE_EVERY_LAYER = ("tests", "bench", "fuzz")


class Table:
    def __init__(self, path):
        self.layers = []  # (name, description)
        self.layer_of = {}
        self.splits = {}
        self.cycles = {}  # the folders of an allowed cycle, sorted, and why
        self.apart = []  # (target, the targets it never reaches, why)
        self.faults = []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                layer, split, cycle, apart = LAYER.match(line), SPLIT.match(line), CYCLE.match(line), APART.match(line)
                if apart and len(apart.group(1).split()) > 1:
                    names = apart.group(1).split()
                    self.apart.append((names[0], names[1:], apart.group(2)))
                elif cycle:
                    self.cycles[tuple(sorted(cycle.group(1).split()))] = cycle.group(2)
                elif layer:
                    self.layers.append((layer.group(1).strip(), layer.group(2).strip()))
                elif split:
                    self.splits[split.group(1)] = split.group(2)
                elif TARGET.match(line) and self.layers:
                    if line in self.layer_of:
                        self.faults.append(
                            "%s:%d: %s is in layer %s already"
                            % (path, number, line, self.layers[self.layer_of[line]][0])
                        )
                    self.layer_of[line] = len(self.layers) - 1
                else:
                    self.faults.append(
                        "%s:%d: neither a layer, a target of one, a split, a cycle nor an apart: %s"
                        % (path, number, line)
                    )


def read_build(build, root):
    targets = {}
    layering = os.path.join(build, "layering")
    for name in sorted(os.listdir(layering)):
        entry = {"folder": None, "links": []}
        with open(os.path.join(layering, name), encoding="utf-8") as f:
            for line in f:
                kind, _, value = line.rstrip("\n").partition(" ")
                if kind == "folder":
                    entry["folder"] = os.path.relpath(value, root)
                elif kind == "links":
                    entry["links"].append(value)
        targets[name[: -len(".txt")]] = entry
    return targets


def above_every_layer(target, folder):
    parts = folder.split(os.sep)
    return target.endswith("LinkCheck") or "TestSupport" in parts or any(p in ABOVE_EVERY_LAYER for p in parts)


def cycles(graph):
    """The strongly connected parts of more than one node (Tarjan's algorithm, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return found


def check(table, targets):
    faults = list(table.faults)
    layered = {t: e for t, e in targets.items() if not above_every_layer(t, e["folder"])}
    for target in sorted(layered):
        if target not in table.layer_of:
            faults.append("%s (%s) is in no layer" % (target, layered[target]["folder"]))
    for target in sorted(table.layer_of):
        if target not in targets:
            faults.append("the table's %s is no target of the build" % target)
    for target, entry in sorted(layered.items()):
        mine = table.layer_of.get(target)
        for dep in entry["links"]:
            theirs = table.layer_of.get(dep)
            if mine is not None and theirs is not None and theirs > mine:
                faults.append(
                    "%s (%s) links %s of the higher layer %s"
                    % (target, table.layers[mine][0], dep, table.layers[theirs][0])
                )

    for target, others, _ in table.apart:
        if target not in targets:
            faults.append("the table keeps %s apart, which is no target of the build" % target)
            continue
        # The path to each target reached, breadth first, so the fault names the shortest one.
        paths, queue = {target: [target]}, [target]
        while queue:
            current = queue.pop(0)
            for dep in targets.get(current, {"links": []})["links"]:
                if dep not in paths:
                    paths[dep] = paths[current] + [dep]
                    queue.append(dep)
        for other in others:
            if other in paths:
                faults.append(
                    "%s reaches %s, which the table keeps apart from it: %s"
                    % (target, other, " -> ".join(paths[other]))
                )

    def node(target):
        folder = targets[target]["folder"]
        if folder in table.splits and target in table.layer_of:
            return "%s (%s)" % (folder, table.layers[table.layer_of[target]][0])
        return folder

    graph = defaultdict(set)
    for target in layered:
        for dep in targets[target]["links"]:
            if dep in layered and node(dep) != node(target):
                graph[node(target)].add(node(dep))
    allowed = set()
    for part in cycles(graph):
        folders = tuple(sorted({member.split(" (")[0] for member in part}))
        if folders in table.cycles:
            allowed.add(folders)
        else:
            faults.append("the folders %s reach one another" % ", ".join(part))
    for folders in sorted(set(table.cycles) - allowed):
        faults.append("the allowed cycle of %s is no cycle of the build" % ", ".join(folders))
    folders = {e["folder"] for e in layered.values()}
    for folder in sorted(table.splits):
        if folder not in folders:
            faults.append("the split folder %s holds no target" % folder)
        elif len({table.layer_of.get(t) for t, e in layered.items() if e["folder"] == folder}) < 2:
            faults.append("the split folder %s holds targets of one layer only" % folder)
    return faults


def page(table, targets):
    lines = [
        "# Layers",
        "",
        "The engine's layers, lowest first, as cmake/Layers.txt declares them and the build checks them.",
        "",
    ]
    for number, (name, description) in enumerate(table.layers):
        lines += ["## %d. %s" % (number + 1, name), "", description[0].upper() + description[1:] + ".", ""]
        by_folder = defaultdict(list)
        for target, layer in table.layer_of.items():
            if layer == number and target in targets:
                by_folder[targets[target]["folder"]].append(target)
        lines += ["| folder | targets |", "|---|---|"]
        for folder in sorted(by_folder):
            lines.append("| `%s` | %s |" % (folder, ", ".join("`%s`" % t for t in sorted(by_folder[folder]))))
        lines.append("")
    lines += ["## Folders across layers", ""]
    lines += ["- `%s`: %s." % (folder, reason) for folder, reason in sorted(table.splits.items())]
    lines += ["", "## Folders that reach one another", ""]
    lines += [
        "- %s: %s." % (", ".join("`%s`" % f for f in folders), reason)
        for folders, reason in sorted(table.cycles.items())
    ]
    lines += ["", "## Targets kept apart", ""]
    lines += [
        "- `%s` reaches none of %s: %s." % (target, ", ".join("`%s`" % o for o in others), reason)
        for target, others, reason in table.apart
    ]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    root, build = (os.path.realpath(p) for p in sys.argv[1:])
    table = Table(os.path.join(root, "cmake", "Layers.txt"))
    targets = read_build(build, root)
    with open(os.path.join(build, "layers.md"), "w", encoding="utf-8") as f:
        f.write(page(table, targets))
    faults = check(table, targets)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit("%d layering faults" % len(faults))


if __name__ == "__main__":
    main()
