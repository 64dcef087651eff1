#!/usr/bin/env bash
# Checks that README.md and docs/ still say what the repository does, so a renamed option, script,
# file, class or test fails here rather than misleading a reader:
# - README.md stays short (at most 1,500 words, no table cell over 300 characters);
# - every relative link and picture resolves (a link's heading too), and the pictures are what the
#   build draws (docs/images/layers.svg from the layer tables, checked here; the screenshots by the
#   CTest test MorvaskDrawsTheReadmePictures);
# - the README's options table holds exactly the options `morvask --help` lists, and every option
#   written after `morvask` (or the game server's `gameserver.py`) in the docs is one of its own;
# - every command in a ```sh block names an existing script (which parses) or a program the build
#   files name, and the repository files its arguments name exist; a block marked
#   "<!-- check-docs: runs -->" is run;
# - every ```json example parses and has only keys the packer (or the navigation baker) reads;
# - every backticked repository path exists, and every backticked code name (a class, a method, a
#   test, an environment variable) appears in the repository outside the docs.
# Usage: scripts/check-docs.sh [<build folder holding morvask>]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/morvask" ] || { echo "check-docs.sh: no player at $build/morvask (scripts/build.sh builds it)"; exit 1; }
help=$("$build/morvask" --help)
server_help=$(python3 game/net/server/gameserver.py --help)
status=0
python3 scripts/draw-layers.py --check || status=1
python3 - "$build" "$help" "$server_help" <<'PY' || status=1
import json
import os
import re
import subprocess
import sys

build, help_text, server_help = sys.argv[1], sys.argv[2], sys.argv[3]
faults = []
pages = ["README.md"] + sorted(os.path.join("docs", p) for p in os.listdir("docs") if p.endswith(".md"))
text = {page: open(page, encoding="utf-8").read() for page in pages}
listing = subprocess.run(["git", "ls-files", "-z"], capture_output=True)
if listing.returncode == 0:
    tracked = [p for p in listing.stdout.decode().split("\0") if p and os.path.isfile(p)]
else:  # not a clone: every file but the build folders'
    tracked = []
    for folder, subfolders, names in os.walk("."):
        subfolders[:] = [d for d in subfolders if not d.startswith(("build", "."))]
        tracked += [os.path.relpath(os.path.join(folder, name)) for name in names]

# The README is read in about five minutes: a cap on its words, and on a table cell's characters so
# that long detail goes to docs/ rather than into ever wider rows.
readme_words = len(text["README.md"].split())
if readme_words > 1500:
    faults.append("README.md: %d words, more than 1500 (move the detail to docs/)" % readme_words)
for line in text["README.md"].splitlines():
    if line.startswith("|"):
        for cell in re.split(r"(?<!\\)\|", line.strip().strip("|")):
            if len(cell.strip()) > 300:
                faults.append("README.md: a table cell of %d characters, more than 300: %s..." %
                              (len(cell.strip()), cell.strip()[:60]))

# Links and pictures, and the headings their anchors name (as the repository's web pages make them).
def anchors(body):
    body = re.sub(r"```.*?```", "", body, flags=re.S)
    return {re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
            for heading in re.findall(r"^#+ (.+)$", body, re.M)}
for page, body in text.items():
    for target, anchor in re.findall(r"\]\(([^)#\s]*)(?:#([^)\s]+))?\)", body):
        if re.match(r"^[a-z]+:", target):
            continue
        path = os.path.normpath(os.path.join(os.path.dirname(page), target)) if target else page
        if not os.path.exists(path):
            faults.append("%s: the link %s leads nowhere" % (page, target))
        elif anchor and (path not in text or anchor not in anchors(text[path])):
            faults.append("%s: the link %s#%s names no heading there" % (page, target, anchor))

# The player's options.
listed = set(re.findall(r"^  (--[a-z-]+)", help_text, re.M))
if not listed:
    faults.append("morvask --help lists no options")
table = set(re.findall(r"^\| `(--[a-z-]+)", text["README.md"], re.M))
for option in sorted(listed - table):
    faults.append("README.md: the options table lacks %s, which morvask --help lists" % option)
for option in sorted(table - listed):
    faults.append("README.md: the options table has %s, which morvask --help does not list" % option)
server_options = set(re.findall(r"(--[a-z-]+)", server_help))
for program, options in (("morvask", listed), ("gameserver.py", server_options)):
    for page, body in text.items():
        for command in re.findall(re.escape(program) + r"((?: +(?:--[a-z-]+|[^\s`|&;-][^\s`|&;]*))+)", body):
            for option in re.findall(r"(?<!\S)(--[a-z-]+)", command):
                if option not in options:
                    faults.append("%s: %s has no option %s" % (page, program, option))

# Commands: a ```sh block after the line "<!-- check-docs: runs -->" is run too.
programs = set()
for path in tracked:
    if path.endswith("CMakeLists.txt") or path.endswith(".cmake"):
        programs.update(re.findall(r"[\w.+-]+", open(path, encoding="utf-8").read()))
for page, body in text.items():
    for marker, block in re.findall(r"(<!-- check-docs: runs -->\n)?```sh\n(.*?)```", body, re.S):
        for line in block.splitlines():
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            for command in re.split(r"&&|\|\||\||;", line):
                words = command.split()
                while words and re.match(r"^[A-Z_]+=", words[0]):
                    words.pop(0)
                if not words:
                    continue
                program = words[0]
                if program.startswith(("scripts/", "Runtime/")):
                    if not os.access(program, os.X_OK):
                        faults.append("%s: %s is not an executable script" % (page, program))
                    elif subprocess.run([sys.executable, "-m", "py_compile", program] if program.endswith(".py")
                                        else ["bash", "-n", program]).returncode:
                        faults.append("%s: %s does not parse" % (page, program))
                elif program.startswith("build"):
                    if os.path.basename(program) not in programs:
                        faults.append("%s: the build makes no program %s" % (page, program))
                elif program not in ("ctest", "perf"):
                    faults.append("%s: the command %s is neither a script nor a program of the build" % (page, program))
                for word in words[1:]:
                    if "/" in word and not word.startswith(("build", "~", "/", "-", "$")) and \
                            not os.path.exists(word) and not os.path.isdir(os.path.dirname(word)):
                        faults.append("%s: %s names %s, which does not exist" % (page, program, word))
            if marker:
                command = build.rstrip("/") + line[len("build"):] if line.startswith("build/") else line
                result = subprocess.run(command, shell=True, capture_output=True, text=True)
                if result.returncode:
                    faults.append("%s: `%s` failed:\n%s%s" % (page, line, result.stdout, result.stderr))

# Description examples: each ```json block parses, and its keys (but the stored fields') are ones the
# packer or the navigation baker reads.
keys = set()
for path in tracked:
    if path.startswith(("tools/packer/", "tools/navbake/")) and path.endswith(".cpp") and "/tests/" not in path:
        keys.update(re.findall(r'"(\w+)"', open(path, encoding="utf-8").read()))
def unread(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key not in keys:
                yield key
            if key != "fields":
                yield from unread(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from unread(inner)
for page, body in text.items():
    for block in re.findall(r"```json\n(.*?)```", body, re.S):
        try:
            example = json.loads(block)
        except ValueError as error:
            faults.append("%s: an example does not parse (%s):\n%s" % (page, error, block))
            continue
        for key in sorted(set(unread(example))):
            faults.append("%s: the packer reads no key \"%s\" (in the example %s)" % (page, key, block.split("\n")[0]))

# Names and paths in backticks.
words = set()
for path in tracked:
    if path == "README.md" or path.startswith("docs/"):
        continue
    try:
        body = open(path, encoding="utf-8").read()
    except UnicodeDecodeError:
        continue
    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", body))
folders = ("Classes/", "Runtime/", "Platform/", "PlatformDependent/", "managed-api/", "game/", "services/",
           "tools/", "scripts/", "cmake/", "math/", "External/", "docs/")
for page, body in text.items():
    body = re.sub(r"```.*?```", "", body, flags=re.S)
    for quoted in re.findall(r"`([^`\n]+)`", body):
        if quoted.startswith(folders):
            path = quoted.split()[0].rstrip("/")
            if re.search(r"[<\[*{]", path):
                path = re.split(r"[<\[*{]", path)[0].rstrip("/")
            if not os.path.exists(path) and not any(t.startswith(path) for t in tracked):
                faults.append("%s: `%s` names a path that does not exist" % (page, quoted))
        elif re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)*", quoted) and re.search(r"[A-Z]", quoted):
            for name in quoted.split("."):
                if name not in words:
                    faults.append("%s: `%s` is not a name the repository uses" % (page, quoted))
                    break

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
[ $status -eq 0 ] && echo "The docs match the repository."
exit $status
