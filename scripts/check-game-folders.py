#!/usr/bin/env python3
"""Fails when a script of one game folder names a type declared in a game folder it may not use.

The game's scripts are one assembly, so the compiler lets every folder reach every other; the
folders' order (game/FolderOrder.txt) allows less. A type counts as a folder's when a script there
declares it outside any other type and no script of another folder declares the same name; a type
of a namespace is named only by a script that uses or names the namespace. Tests and benchmarks are
left out: they may reach whatever they test.

    check-game-folders.py <game folder>
"""
import os
import re
import sys

DECLARATION = re.compile(r"\b(?:class|struct|interface|enum|delegate\s+[\w<>\[\],.\s]+?)\s+([A-Z]\w*)")
NAMESPACE = re.compile(r"\bnamespace\s+([\w.]+)")
USING = re.compile(r"^\s*using\s+([\w.]+)\s*;", re.MULTILINE)
WORD = re.compile(r"\b[A-Z]\w*\b")
# Comments, then strings (verbatim, interpolated or plain) and characters: their words are no use.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|@"(?:[^"]|"")*"|\$?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'', re.DOTALL)
LEFT_OUT = ("tests", "bench")


def read_order(path):
    """The folders each folder may use, and the uses allowed against the order with their reasons."""
    order, exceptions = {}, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            allow = re.match(r"^allow\s+(\S+)\s+(\w+)\s+(\S+):\s*(.+)$", line)
            if allow:
                exceptions[(allow.group(1), allow.group(2), allow.group(3))] = allow.group(4)
                continue
            folder, colon, uses = line.partition(":")
            if not colon:
                sys.exit(
                    "%s:%d: expected <folder>: <folders it may use>, or allow <folder> <type> <folder>: <why>"
                    % (path, number)
                )
            order[folder.strip()] = set(uses.split())
    return order, exceptions


def top_level_types(text):
    """The names of the types a script declares outside any other type, each with its namespace."""
    found = []
    depth = 0
    namespaces = []  # (name, depth inside its braces)
    for match in re.finditer(r"[{}]|" + NAMESPACE.pattern + "|" + DECLARATION.pattern, text):
        token = match.group(0)
        if token == "{":
            depth += 1
        elif token == "}":
            depth -= 1
            while namespaces and namespaces[-1][1] > depth:
                namespaces.pop()
        elif match.group(1):
            namespaces.append((match.group(1), depth + 1))
        elif depth == len(namespaces):
            found.append((match.group(2), ".".join(n for n, _ in namespaces)))
    return found


def sees_namespace(text, namespace):
    if not namespace:
        return True
    return (
        namespace in USING.findall(text)
        or namespace + "." in text
        or any(n == namespace or n.startswith(namespace + ".") for n in NAMESPACE.findall(text))
    )


def scripts(folder):
    for parent, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d not in LEFT_OUT)
        for name in sorted(files):
            if name.endswith(".cs"):
                path = os.path.join(parent, name)
                with open(path, encoding="utf-8") as f:
                    yield path, NOISE.sub(" ", f.read())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    game = sys.argv[1]
    order, exceptions = read_order(os.path.join(game, "FolderOrder.txt"))
    texts = {}
    declared = {}
    # A folder nested in another (net/messages in net) keeps its scripts to itself.
    nested = {folder: [other for other in order if other.startswith(folder + "/")] for folder in order}
    for folder in sorted(order):
        path = os.path.join(game, folder)
        if os.path.isdir(path):
            texts[folder] = [
                (p, text)
                for p, text in scripts(path)
                if not any(p.startswith(os.path.join(game, inner) + os.sep) for inner in nested[folder])
            ]
            for _, text in texts[folder]:
                for name, namespace in top_level_types(text):
                    declared.setdefault(name, set()).add((folder, namespace))
    unknown = sorted(
        set(os.listdir(game)) - {f.split("/")[0] for f in order} - {"CMakeLists.txt", "FolderOrder.txt", "test-support"}
    )
    faults = ["game/%s is not in FolderOrder.txt" % name for name in unknown if os.path.isdir(os.path.join(game, name))]
    owner = {
        name: places.pop() for name, places in declared.items() if len({f for f, _ in places}) == 1 and len(places) == 1
    }
    used_exceptions = set()
    for folder, files in sorted(texts.items()):
        allowed = order[folder] | {folder}
        for path, text in files:
            for name in sorted(set(WORD.findall(text))):
                if name not in owner:
                    continue
                theirs, namespace = owner[name]
                if theirs in allowed or not sees_namespace(text, namespace):
                    continue
                if (folder, name, theirs) in exceptions:
                    used_exceptions.add((folder, name, theirs))
                    continue
                faults.append(
                    "%s uses %s of game/%s, which game/%s may not use"
                    % (os.path.relpath(path, game), name, theirs, folder)
                )
    for folder, name, theirs in sorted(set(exceptions) - used_exceptions):
        faults.append("FolderOrder.txt allows game/%s to use %s of game/%s, which it does not" % (folder, name, theirs))
    for fault in faults:
        print(fault)
    if faults:
        sys.exit("%d scripts reach folders they may not use" % len(faults))


if __name__ == "__main__":
    main()
