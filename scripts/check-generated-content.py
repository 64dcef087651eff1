#!/usr/bin/env python3
"""Fails when committed content is not what its generator writes.

Each generator below writes descriptions beside itself that the packer reads, and some read what
others write (the stages embed the monsters, the screens' prefabs and the actors' stage). The
check runs them, in this order, on a copy of the game folder and compares every file they wrote
with the committed one.

    check-generated-content.py GAME_FOLDER
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

# Generator, then what it writes (a file or a folder), both relative to the game folder.
GENERATORS = [
    ("actors/monsters/content/make_monsters.py", "actors/monsters/content/monsters.json"),
    ("actors/monsters/content/make_monster_stage.py", "actors/monsters/content/stage"),
    ("data/stage/content/make_stages.py", "data/stage/content/stages"),
    ("screens/battle/content/make_battle_hud.py", "screens/battle/content/hud"),
    ("screens/content/make_skill_panel.py", "screens/content/skill.json"),
]


def files_under(root, output):
    path = os.path.join(root, output)
    if os.path.isfile(path):
        return [output]
    found = []
    for folder, _, names in os.walk(path):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def stale(game, copy, generator, output):
    """The committed files that differ from the generator's, each with the reason."""
    run = subprocess.run([sys.executable, os.path.join(copy, generator)], cwd=copy, capture_output=True, text=True)
    if run.returncode != 0:
        return [(generator, "fails:\n" + run.stderr)]
    problems = []
    for f in files_under(copy, output):
        committed = os.path.join(game, f)
        if not os.path.exists(committed):
            problems.append((f, "is written but not committed"))
        elif not filecmp.cmp(os.path.join(copy, f), committed, shallow=False):
            problems.append((f, "differs from what the generator writes"))
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    game = os.path.abspath(argv[1])
    failed = False
    with tempfile.TemporaryDirectory(prefix="generated-content-") as scratch:
        copy = os.path.join(scratch, "game")
        shutil.copytree(game, copy, symlinks=True)
        for generator, output in GENERATORS:
            for path, reason in stale(game, copy, generator, output):
                failed = True
                print("game/%s %s: run game/%s and commit its output" % (path, reason, generator))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
