#!/usr/bin/env python3
"""The docs' check: a small repository whose docs agree with it passes, and each kind of stale
sentence in it fails with its own message."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

FILES = {
    "cmake/Layers.txt": "layer low: the bottom\nBase\nlayer high: the top\nTop\n",
    "game/FolderOrder.txt": "data:\nscreens: data\n",
    "CMakeLists.txt": "add_executable(morvask main.cpp)\nadd_executable(packer packer.cpp)\n",
    "game/data/Harbour.cs": "class HarbourWalker {}\n",
    "tools/packer/Mesh.cpp": 'const char* keys[] = {"mesh", "name", "primitive", "id", "class", "fields"};\n',
    "scripts/tidy.sh": "#!/bin/sh\necho tidy\n",
    "game/net/server/gameserver.py": "print('usage: gameserver.py [--state STATE]')\n",
    "build/morvask": "#!/bin/sh\nprintf 'Usage: morvask [options]\\n  --frames N  end after N frames\\n"
    "  --help      show this text\\n'\n",
    "README.md": """# Demo

Read [the page](docs/page.md#how-to-walk) about `HarbourWalker` in `game/data/Harbour.cs`.

| Option | What it does |
|---|---|
| `--frames N` | ends after N frames |
| `--help` | lists the options |

```sh
scripts/tidy.sh && build/morvask --frames 2
```

<!-- check-docs: runs -->
```sh
build/morvask --help
```
""",
    "docs/page.md": """# The page

## How to walk

```json
{"id": 1, "class": "Mesh", "mesh": {"name": "Water", "primitive": "plane"}, "fields": {"m_Anything": 1}}
```
""",
}

# (file, text, replacement, a line of the check's output)
STALE = [
    ("README.md", "| `--help` |", "| `--assist` |", "the options table lacks --help, which morvask --help lists"),
    ("README.md", "| `--help` |", "| `--help` |\n| `--fly` |", "the options table has --fly"),
    ("README.md", "build/morvask --frames 2", "build/morvask --frame 2", "morvask has no option --frame"),
    ("README.md", "scripts/tidy.sh &&", "scripts/neat.sh &&", "scripts/neat.sh is not an executable script"),
    ("README.md", "build/morvask --frames 2", "build/player --frames 2", "the build makes no program build/player"),
    (
        "README.md",
        "build/morvask --frames 2",
        "build/morvask --frames 2 && gameserver.py --stat x",
        "gameserver.py has no option --stat",
    ),
    ("README.md", "build/morvask --help\n", "build/morvask --frames -1 --help; false\n", "failed"),
    ("README.md", "(docs/page.md#", "(docs/pages.md#", "the link docs/pages.md leads nowhere"),
    ("README.md", "#how-to-walk", "#how-to-run", "names no heading there"),
    ("README.md", "`HarbourWalker`", "`HarbourStroller`", "`HarbourStroller` is not a name the repository uses"),
    (
        "README.md",
        "`game/data/Harbour.cs`",
        "`game/data/Pier.cs`",
        "`game/data/Pier.cs` names a path that does not exist",
    ),
    ("README.md", "# Demo\n", "# Demo\n" + "word " * 1500 + "\n", "words, more than 1500"),
    (
        "README.md",
        "| ends after N frames |",
        "| ends after N frames" + ", and more" * 30 + " |",
        "a table cell of 319 characters, more than 300",
    ),
    ("docs/page.md", '"primitive"', '"shape"', 'the packer reads no key "shape"'),
    ("docs/page.md", '"plane"}', '"plane"', "an example does not parse"),
    ("cmake/Layers.txt", "Top\n", "Top\nSide\n", "docs/images/layers.svg is not what"),
]


class DocsCheckTests(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for name in ("check-docs.sh", "draw-layers.py", "check-layers.py"):
            os.makedirs(os.path.join(self.root, "scripts"), exist_ok=True)
            shutil.copy(os.path.join(SCRIPTS, name), os.path.join(self.root, "scripts", name))
        for path, body in FILES.items():
            self.write(path, body)
        for path in ("scripts/tidy.sh", "build/morvask"):
            full = os.path.join(self.root, path)
            os.chmod(full, os.stat(full).st_mode | stat.S_IXUSR)
        os.makedirs(os.path.join(self.root, "docs", "images"))
        subprocess.run(["python3", os.path.join(self.root, "scripts", "draw-layers.py")], check=True)

    def write(self, path, body):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(body)

    def check(self):
        return subprocess.run([os.path.join(self.root, "scripts", "check-docs.sh")], capture_output=True, text=True)

    def test_docs_that_agree_pass(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_stale_sentence_fails(self):
        for path, text, replacement, message in STALE:
            with self.subTest(path=path, replacement=replacement):
                body = FILES[path]
                self.assertIn(text, body)
                self.write(path, body.replace(text, replacement, 1))
                result = self.check()
                self.write(path, body)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
