#!/usr/bin/env python3
"""Every text key the game's code and its packed descriptions ask for has its text in texts.tsv,
in all five languages. Usage: test_text_keys.py <repository>

A key is what the code hands to a text lookup: a literal in GetText("…") or Text("…"), a string
constant whose name ends in Key or Keys in a file that looks texts up (unless the key-value store
or the input keeps it, which names settings and keyboard keys), or any string constant, of its own
class or another's, handed to the lookup itself (GetText(HomeScreen.StagePanel)). In the descriptions (the JSON of
game/**/content), a component field whose name ends in Key or Keys holds keys too."""
import glob
import json
import os
import re
import sys
import tempfile
import unittest

LANGUAGES = 5
SOURCE_FOLDERS = ["game", "services"]
# Folders whose code never reaches the packed game's screens.
SKIPPED_FOLDERS = {"tests", "test-support", "bench"}

STRING = r'"((?:[^"\\]|\\.)*)"'
LOOKUP = re.compile(r"\b(?:GetText\(\s*" + STRING + r"|\bText\(\s*" + STRING + r"\s*\))")
LOOKUP_CALL = re.compile(r"\b(?:GetText|Text)\(")
CONSTANT = re.compile(r"\b(?:const|static\s+readonly)\s+string\s+(\w*Keys?)\s*=\s*" + STRING + r"\s*;")
CONSTANT_ARRAY = re.compile(
    r"\b(?:const|static\s+readonly)\s+string\s*\[\]\s+(\w*Keys)\s*=\s*(?:new\s+string\s*\[\s*\]\s*)?\{([^}]*)\}"
)
# Stores and input that take a name as their first argument: such a name is no text.
NOT_TEXT_USE = r"\b(?:KeyValueStore|PlayerPrefs|Input)\.\w+\(\s*%s\b"
FIELD = re.compile(r"^[a-z]\w*Keys?$")
# A constant handed to the lookup: GetText(Name, …) or GetText(Owner.Name, …); Text(Name) alone, as a
# Text(Name, transform) finds a child.
LOOKUP_CONSTANT = re.compile(r"\b(?:GetText\(\s*(?:(\w+)\.)?(\w+)\s*[,)]|\bText\(\s*(?:(\w+)\.)?(\w+)\s*\))")
ANY_CONSTANT = re.compile(r"\b(?:const|static\s+readonly)\s+string\s+(\w+)\s*=\s*" + STRING + r"\s*;")
CLASS = re.compile(r"\bclass\s+(\w+)")


def source_files(root):
    for folder in SOURCE_FOLDERS:
        for path in sorted(glob.glob(os.path.join(root, folder, "**", "*.cs"), recursive=True)):
            if not SKIPPED_FOLDERS & set(os.path.relpath(path, root).split(os.sep)[:-1]):
                yield path


def description_files(root):
    for path in sorted(glob.glob(os.path.join(root, "game", "**", "content", "**", "*.json"), recursive=True)):
        if not SKIPPED_FOLDERS & set(os.path.relpath(path, root).split(os.sep)[:-1]):
            yield path


def class_constants(root):
    """{class: {constant: value}} of the string constants of every source file's classes."""
    held = {}
    for path in source_files(root):
        with open(path, encoding="utf-8") as f:
            code = f.read()
        constants = dict(ANY_CONSTANT.findall(code))
        for name in CLASS.findall(code):
            held.setdefault(name, {}).update(constants)
    return held


def code_keys(path, code, classes=None):
    """(key, where) of each key the code of one file looks up; classes, {class: {constant: value}},
    resolves a constant of another class handed to a lookup."""
    found = []

    def add(key, offset, what):
        if key:
            found.append((key, "%s:%d (%s)" % (path, code.count("\n", 0, offset) + 1, what)))

    for m in LOOKUP.finditer(code):
        add(m.group(1) if m.group(1) is not None else m.group(2), m.start(), "a lookup")
    own = dict(ANY_CONSTANT.findall(code))
    for m in LOOKUP_CONSTANT.finditer(code):
        owner, name = (m.group(1), m.group(2)) if m.group(2) is not None else (m.group(3), m.group(4))
        value = (classes or {}).get(owner, {}).get(name) if owner else own.get(name)
        if value is not None and not re.search(r"Keys?$", name):
            add(value, m.start(), "%s handed to a lookup" % ("%s.%s" % (owner, name) if owner else name))
    if not LOOKUP_CALL.search(code):
        return found
    for m in CONSTANT.finditer(code):
        if not re.search(NOT_TEXT_USE % re.escape(m.group(1)), code):
            add(m.group(2), m.start(), m.group(1))
    for m in CONSTANT_ARRAY.finditer(code):
        for item in re.finditer(STRING, m.group(2)):
            add(item.group(1), m.start(), m.group(1))
    return found


def description_keys(path, description):
    """(key, where) of each key a description's component fields hold."""
    found = []

    def walk(value, trail):
        if isinstance(value, dict):
            for name, inner in value.items():
                if FIELD.match(name):
                    for key in inner if isinstance(inner, list) else [inner]:
                        if isinstance(key, str) and key:
                            found.append((key, "%s (%s.%s)" % (path, trail, name)))
                walk(inner, "%s.%s" % (trail, name) if trail else name)
        elif isinstance(value, list):
            for inner in value:
                walk(inner, trail)

    walk(description, "")
    return found


def table_texts(path):
    """Each key of the text table, with the languages in which its text is missing."""
    texts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            texts[cells[0]] = cells[1:]
    return texts


def faults(root, table):
    texts = table_texts(table)
    used = []
    classes = class_constants(root)
    for path in source_files(root):
        with open(path, encoding="utf-8") as f:
            used += code_keys(os.path.relpath(path, root), f.read(), classes)
    for path in description_files(root):
        with open(path, encoding="utf-8") as f:
            used += description_keys(os.path.relpath(path, root), json.load(f))
    found = []
    for key, where in used:
        if key not in texts:
            found.append("%s: the key %s has no text" % (where, key))
        elif len(texts[key]) != LANGUAGES:
            found.append("%s: the key %s has %d texts, not %d" % (where, key, len(texts[key]), LANGUAGES))
    return found


class Folder:
    def __init__(self, files):
        self.files = files

    def __enter__(self):
        self.root = tempfile.mkdtemp()
        for name, text in self.files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return self.root

    def __exit__(self, *exc):
        import shutil

        shutil.rmtree(self.root)


TABLE = "# texts\nbtn_ok\tㅇ\tOK\tOK\t好\t好\ntitle_key\t제\tTitle\t題\t题\t題\n"


class ScannerTests(unittest.TestCase):
    def missing(self, files):
        files = dict(files, **{"game/tables/texts.tsv": TABLE})
        with Folder(files) as root:
            return sorted(
                re.search(r"the key (\S+)", f).group(1)
                for f in faults(root, os.path.join(root, "game/tables/texts.tsv"))
            )

    def test_keys_of_code_and_descriptions_are_found(self):
        cases = [
            ("a literal lookup", {"game/a/A.cs": 'x = GameState.GetText("no_such");'}, ["no_such"]),
            ("a literal lookup with its flag", {"game/a/A.cs": 'x = manager.GetText("no_flag", true);'}, ["no_flag"]),
            ("a scene's lookup", {"game/a/A.cs": 'x = StageScene.Text("no_scene");'}, ["no_scene"]),
            (
                "a constant handed on",
                {
                    "game/a/A.cs": 'const string TitleKey = "title_key";\n'
                    'const string MessageKey = "no_message";\nShow(TitleKey, MessageKey); GetText(k);'
                },
                ["no_message"],
            ),
            (
                "a table of keys",
                {
                    "game/a/A.cs": 'static readonly string[] GradeKeys = { "", "btn_ok", "no_grade" };\n'
                    "GetText(GradeKeys[g]);"
                },
                ["no_grade"],
            ),
            (
                "a stored setting",
                {
                    "game/a/A.cs": 'const string MusicKey = "MusicOn";\n'
                    "KeyValueStore.GetBool(MusicKey, true); GetText(k);"
                },
                [],
            ),
            ("a file without lookups", {"game/a/A.cs": 'const string kCellSizeKey = "cellSize";'}, []),
            ("a finder of children", {"game/a/A.cs": 'x = Text("Name", prefab.transform);'}, []),
            (
                "a constant of another class",
                {
                    "game/a/A.cs": 'class Home { public const string StagePanel = "no_panel"; }',
                    "game/a/B.cs": "x = GameState.GetText(Home.StagePanel) + n;",
                },
                ["no_panel"],
            ),
            (
                "a constant of its own class",
                {"game/a/A.cs": 'const string Caption = "no_caption";\nx = Text(Caption);'},
                ["no_caption"],
            ),
            (
                "a child found by a constant",
                {"game/a/A.cs": 'const string Child = "Label";\nx = Text(Child, t); GetText(k);'},
                [],
            ),
            ("test code", {"game/a/tests/A.cs": 'x = GameState.GetText("no_test");'}, []),
            (
                "a description's field",
                {
                    "game/a/content/a.json": json.dumps(
                        [{"fields": {"textKey": "no_field", "titleKeys": ["btn_ok", "no_list"], "name": "no_name"}}]
                    )
                },
                ["no_field", "no_list"],
            ),
            ("a description outside content", {"game/a/b.json": json.dumps({"textKey": "no_outside"})}, []),
        ]
        for name, files, missing in cases:
            with self.subTest(name):
                self.assertEqual(sorted(missing), self.missing(files))

    def test_a_fault_names_the_key_and_where_it_is_used(self):
        files = {
            "game/tables/texts.tsv": TABLE + "short_key\tㅇ\tOK\n",
            "game/a/A.cs": 'x = 1;\nx = GameState.GetText("short_key");\nGetText("gone_key");',
        }
        with Folder(files) as root:
            found = faults(root, os.path.join(root, "game/tables/texts.tsv"))
        self.assertEqual(
            [
                os.path.join("game", "a", "A.cs") + ":2 (a lookup): the key short_key has 2 texts, not 5",
                os.path.join("game", "a", "A.cs") + ":3 (a lookup): the key gone_key has no text",
            ],
            found,
        )


def answer_result_names(root):
    """The value names of the shop's result enumerations, which the net answers show by name
    (GameState.GetEnumText): each is a text key."""
    with open(os.path.join(root, "game", "net", "messages", "records", "Enumerations.cs"), encoding="utf-8") as f:
        code = f.read()
    shop = code[code.index("namespace qirn.Shop") :]
    return sorted(set(re.findall(r"\b(Value\d+)\s*=", shop)))


class GameTextsTests(unittest.TestCase):
    def test_every_key_the_game_uses_has_its_texts(self):
        found = faults(ROOT, os.path.join(ROOT, "game", "tables", "texts.tsv"))
        self.assertEqual([], found, "\n" + "\n".join(found))

    def test_every_result_the_net_answers_show_by_name_has_its_texts(self):
        texts = table_texts(os.path.join(ROOT, "game", "tables", "texts.tsv"))
        names = answer_result_names(ROOT)
        self.assertIn("Value10", names)
        missing = [name for name in names if name not in texts or len(texts[name]) != LANGUAGES or not all(texts[name])]
        self.assertEqual([], missing, "result names without their five texts")

    def test_the_help_tells_the_attack_as_the_tutorial_does(self):
        # The attack button runs its combo while held: the help's first page and the first battle's
        # tutorial both say so, in each language by the same verb.
        texts = table_texts(os.path.join(ROOT, "game", "tables", "texts.tsv"))
        holds = ["누르고 있으면", "Hold", "押し続けると", "按住", "按住"]
        for language, hold in enumerate(holds):
            for key in ("info_attack", "tutorial_attack"):
                with self.subTest(key=key, language=language + 1):
                    self.assertIn(hold, texts[key][language])


ROOT = os.path.abspath(
    sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..")
)

if __name__ == "__main__":
    unittest.main()
