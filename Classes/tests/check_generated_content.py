"""Each description a generator writes into the repository is what the generator writes today: the
generators run in a copy of game/, in the order given, and every file of the copy that came out
otherwise than the repository holds it is named. A generator's change landed without the file it
writes, or a file edited by hand, would otherwise be packed as it stood.

    check_generated_content.py <repository> <generator under game/> ...
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def differing(left, right, below=""):
    compared = filecmp.dircmp(left, right)
    found = [os.path.join(below, name) for name in compared.diff_files + compared.right_only]
    for name in compared.common_dirs:
        found += differing(os.path.join(left, name), os.path.join(right, name), os.path.join(below, name))
    return found


def main(arguments):
    if len(arguments) < 2:
        raise SystemExit(__doc__)
    repository, generators = arguments[0], arguments[1:]
    game = os.path.join(repository, "game")
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "game")
        shutil.copytree(game, copy, ignore=shutil.ignore_patterns("__pycache__"))
        for generator in generators:
            run = subprocess.run(
                [sys.executable, os.path.join(copy, generator)],
                cwd=scratch,
                stdout=subprocess.PIPE,
                stderr=subprocess.STDOUT,
                text=True,
            )
            if run.returncode != 0:
                print("FAILED: game/%s ended with status %d:\n%s" % (generator, run.returncode, run.stdout))
                return 1
        shutil.rmtree(os.path.join(copy, "__pycache__"), ignore_errors=True)
        stale = [name for name in differing(game, copy) if "__pycache__" not in name]
    for name in stale:
        print("FAILED: game/%s is not what its generator writes: run the generators and commit what they write" % name)
    print("%d generators, %d files apart" % (len(generators), len(stale)))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
