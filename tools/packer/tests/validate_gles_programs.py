#!/usr/bin/env python3
"""Checks every "!!GLES" program of the shader texts given as GLSL ES 1.00 with glslangValidator:
the vertex half (the text with VERTEX defined) and the fragment half (FRAGMENT defined) apart."""
import os
import re
import subprocess
import sys
import tempfile

PROGRAM = re.compile(r'"!!GLES(.*?)"', re.DOTALL)


def validate(validator, path, index, text, stage, folder):
    define = "VERTEX" if stage == "vert" else "FRAGMENT"
    source = os.path.join(folder, "program%d.%s" % (index, stage))
    with open(source, "w", encoding="utf-8") as out:
        out.write("#version 100\n#define %s\n%s\n" % (define, text))
    result = subprocess.run([validator, "-S", stage, source], capture_output=True, text=True)
    if result.returncode != 0:
        print("%s, program %d, %s half:\n%s%s" % (path, index, define.lower(), result.stdout, result.stderr))
        return False
    return True


def main():
    validator, paths = sys.argv[1], sys.argv[2:]
    programs = 0
    good = True
    with tempfile.TemporaryDirectory() as folder:
        for path in paths:
            with open(path, encoding="utf-8") as text:
                found = PROGRAM.findall(text.read())
            if not found:
                print('%s has no "!!GLES" program' % path)
                good = False
            for index, program in enumerate(found):
                programs += 1
                for stage in ("vert", "frag"):
                    good = validate(validator, path, index, program, stage, folder) and good
    print("%d programs of %d shaders checked" % (programs, len(paths)))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
