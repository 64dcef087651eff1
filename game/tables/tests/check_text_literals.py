#!/usr/bin/env python3
"""Reads the generated text tables back with the standard library alone and checks every stored
literal: padded base64 of UTF-16 little-endian text without a byte order mark or a lone surrogate,
in NFC, equal to its line of texts.tsv. Usage: check_text_literals.py <texts.tsv> <TextTableRows.cs>"""
import base64
import binascii
import codecs
import re
import sys
import unicodedata

LANGUAGES = ["Korean", "English", "Japanese", "ChineseA", "ChineseB"]


def arrays(code):
    found = {}
    for m in re.finditer(r"static readonly string\[\] (\w+) = \{\n(.*?)\n    \};", code, re.S):
        found[m.group(1)] = re.findall(r'^\s*"([^"]*)",$', m.group(2), re.M)
    return found


def decode(literal):
    if len(literal) % 4:
        raise ValueError("length %d is no multiple of 4" % len(literal))
    try:
        data = base64.b64decode(literal, validate=True)
    except binascii.Error as e:
        raise ValueError("not base64: %s" % e)
    if base64.b64encode(data).decode("ascii") != literal:
        raise ValueError("not the canonical padded form")
    if len(data) % 2:
        raise ValueError("an odd number of bytes")
    if data[:2] == codecs.BOM_UTF16_LE:
        raise ValueError("starts with a byte order mark")
    units = [int.from_bytes(data[i : i + 2], "little") for i in range(0, len(data), 2)]
    i = 0
    while i < len(units):
        if 0xD800 <= units[i] <= 0xDBFF and i + 1 < len(units) and 0xDC00 <= units[i + 1] <= 0xDFFF:
            i += 2
        elif 0xD800 <= units[i] <= 0xDFFF:
            raise ValueError("a lone surrogate at unit %d" % i)
        else:
            i += 1
    text = codecs.decode(data, "utf-16-le")
    if unicodedata.normalize("NFC", text) != text:
        raise ValueError("not in NFC")
    return text


def main(source, generated):
    with open(source, encoding="utf-8") as f:
        lines = [l.rstrip("\n").split("\t") for l in f if not l.startswith("#") and l.strip()]
    with open(generated, encoding="utf-8") as f:
        found = arrays(f.read())
    faults = []
    if found.get("Keys") != [l[0] for l in lines]:
        faults.append("the keys differ from the source's, or their order does")
    for n, language in enumerate(LANGUAGES):
        literals = found.get(language + "Texts", [])
        if len(literals) != len(lines):
            faults.append("%s: %d texts for %d lines" % (language, len(literals), len(lines)))
            continue
        for position, (line, literal) in enumerate(zip(lines, literals), 1):
            try:
                text = decode(literal)
            except ValueError as e:
                faults.append("position %d, %s: %s" % (position, language, e))
                continue
            if text != line[1 + n]:
                faults.append("position %d, %s: %r, not %r" % (position, language, text, line[1 + n]))
    for fault in faults:
        print(fault)
    print("%d literals checked, %d faults" % (len(lines) * len(LANGUAGES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
