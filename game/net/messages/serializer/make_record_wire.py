#!/usr/bin/env python3
"""Writes RecordWire.cs, every record's writer and reader and the key table, from the schema table.

Usage: make_record_wire.py MessageSchema.txt RecordWire.cs

A writer makes room for a run of scalars and texts with one Ensure and writes their headers as
constant bytes through a pointer; a nested record writes its own header. A reader takes one-byte
headers and varints through a pointer, dispatches on the field number and checks the wire type in
place; everything else goes through the ProtoReader.
"""
import sys

VARINT, FIXED64, LENGTH, FIXED32 = 0, 1, 2, 5
WIRE_NAMES = {VARINT: "Varint", FIXED64: "Fixed64", LENGTH: "String", FIXED32: "Fixed32"}
MAX_FIELD = 536870911
# Room for a nested record's header (two bytes at most: fields up to 2047) and its reserved length byte.
HEADER_ROOM = 3


class Scalar:
    """How one scalar type travels: {v} is the value, reads maps each accepted wire type to a read."""

    def __init__(self, cs, wire, size, write, reads, set_test, convert=None):
        self.cs, self.wire, self.size, self.write = cs, wire, size, write
        self.reads, self.set_test = reads, set_test
        # A varint's value {v} (ulong) as the field's type, for the readers' own varint path.
        self.convert = convert
        # An enumeration's member set, checked after the header is out.
        self.members = None

    def packed_size(self):
        # Element size in a packed run, 0 for varints.
        return {VARINT: 0, FIXED32: 4, FIXED64: 8}[self.wire]


# A 32-bit varint written in place when it takes one byte: code Mono's inliner would spill to the stack.
# Its value goes through the method's one local u: mcs gives every declared local its own zeroed slot.
VARINT32 = "u = {v};\nif (u < 0x80)\n    *p++ = (byte)u;\nelse\n    p = Wire.Varint64(p, u)"

SCALARS = {
    "uint32": Scalar("uint", VARINT, 5, VARINT32.format(v="{v}"), {VARINT: "r.Varint32()"}, "{v} != 0", "(uint){v}"),
    # Plain varint of the two's complement: a negative value takes ten bytes.
    "int32": Scalar(
        "int",
        VARINT,
        10,
        "p = Wire.Varint64(p, (ulong)(long){v})",
        {VARINT: "(int)r.Varint32()"},
        "{v} != 0",
        "(int){v}",
    ),
    "sint32": Scalar(
        "int",
        VARINT,
        5,
        VARINT32.format(v="Wire.ZigZag({v})"),
        {VARINT: "Wire.UnZigZag(r.Varint32())"},
        "{v} != 0",
        "Wire.UnZigZag((uint){v})",
    ),
    "uint64": Scalar("ulong", VARINT, 10, "p = Wire.Varint64(p, {v})", {VARINT: "r.Varint64()"}, "{v} != 0", "{v}"),
    "bool": Scalar(
        "bool", VARINT, 1, "*p++ = {v} ? (byte)1 : (byte)0", {VARINT: "r.Bool(tag)"}, "{v}", "Wire.Bool({v}, tag)"
    ),
    "float": Scalar(
        "float",
        FIXED32,
        4,
        "p = Wire.Float(p, {v})",
        {FIXED32: "r.Float()", FIXED64: "r.FloatFromDouble(tag)"},
        "!Wire.IsDefault({v})",
    ),
}

STRING = Scalar("string", LENGTH, 0, "p = Wire.Text(p, {v})", {LENGTH: "r.String()"}, None)


def enum_scalar(name):
    members = "EnumSet<%s>" % name
    scalar = Scalar(
        name,
        VARINT,
        5,
        VARINT32.format(v="(uint){v}"),
        {VARINT: "(%s)%s.FromWire(r.Varint32())" % (name, members)},
        "{v} != 0",
        "(%s)(int){v}" % name,
    )
    scalar.members = members
    return scalar


class SchemaError(Exception):
    pass


class Field:
    def __init__(self, number, prop, kind, scalar=None, record=None, optional=False, default=None):
        self.number, self.prop, self.kind = number, prop, kind
        self.scalar, self.record, self.optional, self.default = scalar, record, optional, default

    def wire(self):
        return LENGTH if self.kind in ("message", "messages") else self.scalar.wire

    def header(self):
        """The encoded field header, one byte per entry."""
        tag = self.number << 3 | self.wire()
        out = []
        while tag >= 0x80:
            out.append(tag & 0x7F | 0x80)
            tag >>= 7
        out.append(tag)
        return out


class Record:
    def __init__(self, name, line):
        self.name, self.line, self.fields = name, line, []


def parse_field(words, known_enums):
    number, prop, kind, rest = int(words[0]), words[1], words[2], words[3:]
    if not 1 <= number <= MAX_FIELD:
        raise SchemaError("field number %d out of range" % number)
    optional = default = None
    if rest[-1:] == ["optional"]:
        optional, rest = True, rest[:-1]
    if len(rest) >= 2 and rest[-2] == "default":
        default, rest = rest[-1], rest[:-2]
    if kind in ("message", "messages"):
        if len(rest) != 1 or optional or default:
            raise SchemaError("%s takes one class and nothing else" % kind)
        return Field(number, prop, kind, record=rest[0])
    if kind == "list":
        if len(rest) != 1 or optional or default:
            raise SchemaError("list takes one element type and nothing else")
        return Field(number, prop, "list", scalar=scalar_of(rest[0], [], known_enums))
    scalar = scalar_of(kind, rest, known_enums)
    if optional and scalar is STRING:
        raise SchemaError('a text is written when set; "optional" is for scalars')
    if default and scalar is not STRING:
        raise SchemaError("only a text takes a default constant")
    return Field(number, prop, "value", scalar=scalar, optional=bool(optional), default=default)


def scalar_of(kind, rest, known_enums):
    if kind == "enum":
        if len(rest) != 1:
            raise SchemaError("enum takes one enumeration")
        known_enums.add(rest[0])
        return enum_scalar(rest[0])
    if rest:
        raise SchemaError("unexpected words after %s: %s" % (kind, " ".join(rest)))
    if kind == "string":
        return STRING
    if kind not in SCALARS:
        raise SchemaError("unknown type %s" % kind)
    return SCALARS[kind]


def parse(path):
    keys = {}
    enums = {}
    records = []
    used_enums = set()
    record = None
    for number, text in enumerate(open(path, encoding="utf-8"), 1):
        words = text.split("#", 1)[0].split()
        if not words:
            continue
        try:
            if text[0].isspace():
                if record is None:
                    raise SchemaError("field outside a message")
                field = parse_field(words, used_enums)
                if any(f.number == field.number for f in record.fields):
                    raise SchemaError("%s has field %d twice" % (record.name, field.number))
                record.fields.append(field)
                continue
            if len(words) != 3 or words[0] not in ("enum", "message"):
                raise SchemaError('expected "enum <key> <type>" or "message <key> <class>"')
            key = int(words[1])
            if key in keys:
                raise SchemaError("key %d is taken by %s" % (key, keys[key]))
            keys[key] = words[2]
            if words[0] == "enum":
                enums[key] = words[2]
                record = None
            else:
                record = Record(words[2], number)
                records.append(record)
        except (SchemaError, ValueError, IndexError) as error:
            raise SchemaError("%s:%d: %s" % (path, number, error))
    names = {r.name for r in records}
    for r in records:
        r.fields.sort(key=lambda f: f.number)
        for f in r.fields:
            if f.record is not None and f.record not in names:
                raise SchemaError("%s:%d: %s is used by %s but has no key" % (path, r.line, f.record, r.name))
    missing = used_enums - set(enums.values())
    if missing:
        raise SchemaError("%s: enumerations used by records without a key: %s" % (path, ", ".join(sorted(missing))))
    return keys, enums, records


class Out:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def __call__(self, text=""):
        self.lines.append(("    " * self.depth + text) if text else "")

    def open(self, text=None):
        if text:
            self(text)
        self("{")
        self.depth += 1

    def close(self):
        self.depth -= 1
        self("}")


def header_bytes(out, field):
    for b in field.header():
        out("*p++ = 0x%02X;" % b)


def pointer_block(out, need, body):
    """Writes body through a pointer into room for need bytes, then moves the writer past it."""
    out("w.Ensure(%s);" % need)
    out.open("fixed (byte* b = w.Buffer)")
    out("byte* p = b + w.Length;")
    body()
    out("w.Length = (int)(p - b);")
    out.close()


def text_test(field, local):
    test = "%s != null" % local
    if field.default:
        test += " && %s != %s" % (local, field.default)
    return test


def write_value(out, f, value):
    header_bytes(out, f)
    if f.scalar.members:
        out.open("if (%s)" % not_member(f.scalar, value))
        out("w.Length = (int)(p - b);")
        out("throw %s.Unmapped((int)%s);" % (f.scalar.members, value))
        out.close()
    # Statements of a template are separated by lines; the last one takes its semicolon here.
    for line in (f.scalar.write.format(v=value) + ";").split("\n"):
        out(line)


def not_member(scalar, value):
    # Written in place: Mono keeps an inlined test's result on the stack.
    return "(uint){v} >= (uint){s}.Members.Length || !{s}.Members[(int)(uint){v}]".format(v=value, s=scalar.members)


def write_method(out, record):
    """header: the encoded field header of a nested record (then its body is a sub-item), 0 for the root."""
    out.open("internal static unsafe void Write(%s m, ProtoWriter w, uint header)" % record.name)
    # Types compared as references: Type's own operator is a call under Mono.
    out("if ((object)m.GetType() != (object)typeof(%s))" % record.name)
    out("    throw Wire.SubType(m, typeof(%s));" % record.name)
    out("int start;")
    if any(f.scalar is not None and f.scalar.write.startswith("u = ") for f in record.fields):
        out("uint u;")
    run = []
    first = [True]

    def flush():
        """One block for a run of scalars and texts; the first block also writes the header."""
        if not run and not first[0]:
            return
        need = [str(sum(len(f.header()) + f.scalar.size for f in run) + (HEADER_ROOM if first[0] else 0))]
        for f in run:
            if f.scalar is STRING:
                out("string f%d = m.%s;" % (f.number, f.prop))
                need.append("Wire.TextRoom(f%d)" % f.number)

        def body():
            if first[0]:
                out("p = Wire.Header(p, header);")
                out("start = (int)(p - b);")
            for f in run:
                if f.scalar is STRING:
                    condition = text_test(f, "f%d" % f.number)
                    value = "f%d" % f.number
                else:
                    condition = f.optional and f.scalar.set_test.format(v="m." + f.prop)
                    value = "m." + f.prop
                if condition:
                    out.open("if (%s)" % condition)
                write_value(out, f, value)
                if condition:
                    out.close()

        pointer_block(out, " + ".join(need), body)
        first[0] = False
        del run[:]

    for f in record.fields:
        if f.kind == "value":
            run.append(f)
            continue
        flush()
        header = nested_header(f)
        local = "f%d" % f.number
        out("var %s = m.%s;" % (local, f.prop))
        if f.kind == "message":
            out("if (%s != null)" % local)
            out("    Write(%s, w, %s);" % (local, header))
            continue
        out.open("if (%s != null)" % local)
        out.open("for (int i = 0, count = %s.Count; i < count; i++)" % local)
        if f.kind == "messages":
            out("Write(%s[i], w, %s);" % (local, header))
        else:
            out("var e = %s[i];" % local)
            room = len(f.header()) + f.scalar.size
            pointer_block(
                out, "%d + Wire.TextRoom(e)" % room if f.scalar is STRING else room, lambda: write_value(out, f, "e")
            )
        out.close()
        out.close()
    flush()
    out("if (header != 0)")
    out("    w.Close(start);")
    out.close()


def nested_header(field):
    """The header of a nested record as Wire.Header takes it: its bytes, first in the low byte."""
    if len(field.header()) > HEADER_ROOM - 1:
        raise SchemaError("record field %d (%s) needs a shorter number" % (field.number, field.prop))
    value = 0
    for i, b in enumerate(field.header()):
        value |= b << (8 * i)
    return "0x%X" % value


def wrong_wire(out, field, condition):
    out("if (%s)" % condition)
    out("    throw r.WrongWireType(tag, WireType.%s);" % WIRE_NAMES[field.wire()])


SYNC = "r.Position = (int)(p - data);"
RESYNC = "p = data + r.Position;"


def read_case(out, field):
    """A field in the record's loop, which reads through the pointer p up to end; a read through the
    reader sets its position first and takes the position after."""
    scalar = field.scalar
    if field.kind == "value" and scalar.convert:
        wrong_wire(out, field, "(tag & 7) != %d" % VARINT)
        out("if (p < end && *p < 0x80)")
        out("    v = *p++;")
        out("else")
        out("    p = Wire.LongVarint(p, end, out v);")
        if scalar.members:
            out("if (%s)" % not_member(scalar, "v"))
            out("    throw %s.Unknown((uint)v);" % scalar.members)
        out("m.%s = %s;" % (field.prop, scalar.convert.format(v="v")))
        return
    if field.kind == "value" and scalar.wire == FIXED32:
        out.open("if ((tag & 7) == %d && end - p >= 4)" % FIXED32)
        out("m.%s = *(float*)p;" % field.prop)
        out("p += 4;")
        out.close()
        out.open("else")
        out(SYNC)
        read_through_reader(out, field)
        out(RESYNC)
        out.close()
        return
    out(SYNC)
    read_through_reader(out, field)
    out(RESYNC)


def read_through_reader(out, field):
    target = "m." + field.prop
    if field.kind == "value":
        reads = field.scalar.reads
        if len(reads) == 1:
            wrong_wire(out, field, "(tag & 7) != %d" % field.scalar.wire)
            out("%s = %s;" % (target, reads[field.scalar.wire]))
        else:
            keyword = "if"
            for wire, read in sorted(reads.items(), key=lambda item: item[0] != field.scalar.wire):
                out("%s ((tag & 7) == %d)" % (keyword, wire))
                out("    %s = %s;" % (target, read))
                keyword = "else if"
            out("else")
            out("    throw r.WrongWireType(tag, WireType.%s);" % WIRE_NAMES[field.wire()])
        return
    if field.kind == "message":
        out("item = r.StartSubItem(tag);")
        out("%s = Read(%s, r);" % (target, target))
        out("r.EndSubItem(item);")
        return
    if field.kind == "messages":
        # Elements of a missing list are still read, then dropped.
        out("var list = %s;" % target)
        out("if (list != null)")
        out("    r.Reserve(list, tag);")
        out("item = r.StartSubItem(tag);")
        out("%s element = Read((%s)null, r);" % (field.record, field.record))
        out("r.EndSubItem(item);")
        out("if (list != null)")
        out("    list.Add(element);")
        return
    scalar = field.scalar
    out("var list = %s ?? new List<%s>();" % (target, scalar.cs))
    read = scalar.reads[scalar.wire]
    if scalar is not STRING:
        # Numbers and booleans may also arrive packed, even mixed with single elements.
        out.open("if ((tag & 7) == %d)" % LENGTH)
        out("item = r.StartSubItem(tag);")
        out("r.ReservePacked(list, %d);" % scalar.packed_size())
        out("while (r.HasMore)")
        out("    list.Add(%s);" % read)
        out("r.EndSubItem(item);")
        out.close()
        out.open("else")
    wrong_wire(out, field, "(tag & 7) != %d" % scalar.wire)
    out("r.Reserve(list, tag);")
    out("list.Add(%s);" % read)
    if scalar is not STRING:
        out.close()


def read_method(out, record):
    if not record.fields:
        out.open("internal static %s Read(%s m, ProtoReader r)" % (record.name, record.name))
        out("if (m == null)")
        out("    m = new %s();" % record.name)
        out("uint tag;")
        out("while ((tag = r.Tag()) != 0)")
        out("    r.Skip(tag);")
        out("return m;")
        out.close()
        return
    out.open("internal static unsafe %s Read(%s m, ProtoReader r)" % (record.name, record.name))
    out("if (m == null)")
    out("    m = new %s();" % record.name)
    # One local for every field's varint and one for every sub-item: mcs gives every declared local its
    # own zeroed slot.
    if any(f.kind == "value" and f.scalar.convert for f in record.fields):
        out("ulong v;")
    if any(f.kind in ("message", "messages") or (f.kind == "list" and f.scalar is not STRING) for f in record.fields):
        out("ProtoReader.SubItem item;")
    out.open("fixed (byte* data = r.Data)")
    out("byte* p = data + r.Position;")
    out("byte* end = data + r.Limit;")
    out.open("while (true)")
    # The end of the item ends the record here; the end of a group arrives as a tag.
    out.open("if (p >= end)")
    out(SYNC)
    out("break;")
    out.close()
    out("uint tag;")
    # One-byte headers of fields 1 to 15 with wire types 0, 1, 2, 3 or 5 need no checks; the reader
    # takes every other header (written in place: Mono keeps an inlined test's result on the stack).
    out("if ((tag = *p) - 8 < 0x78 && ((0x2F >> (int)(tag & 7)) & 1) != 0)")
    out("    p++;")
    out.open("else")
    out(SYNC)
    out("if ((tag = r.Tag()) == 0)")
    out("    break;")
    out(RESYNC)
    # An ended group pulls the limit down to its end tag.
    out("end = data + r.Limit;")
    out.close()
    out.open("switch (tag >> 3)")
    for f in record.fields:
        out("case %d:" % f.number)
        out.open()
        read_case(out, f)
        out("break;")
        out.close()
    out("default:")
    out("    %s" % SYNC)
    out("    r.Skip(tag);")
    out("    %s" % RESYNC)
    out("    break;")
    out.close()
    out.close()
    out.close()
    out("return m;")
    out.close()


def dispatch(out, keys, enums):
    out("// The type of each key; unassigned keys stay null.")
    out.open("internal static Type[] KeyTable(int count)")
    out("var types = new Type[count];")
    for key in sorted(keys):
        out("types[%d] = typeof(%s);" % (key, keys[key]))
    out("return types;")
    out.close()
    out()
    out("// The value must be of the key's type: another class is an invalid cast.")
    key_switch(
        out,
        "void Write(int key, object value, ProtoWriter w)",
        keys,
        enums,
        "EnumSet<%s>.WriteRoot(value, w); break;",
        "Write((%s)value, w, 0); break;",
    )
    out()
    key_switch(
        out,
        "object Read(int key, object value, ProtoReader r)",
        keys,
        enums,
        "return EnumSet<%s>.ReadRoot(value, r);",
        "return Read((%s)value, r);",
        "default: return null;",
    )


def key_switch(out, signature, keys, enums, enum_case, record_case, last=None):
    out.open("internal static " + signature)
    out.open("switch (key)")
    for key in sorted(keys):
        out("case %d: %s" % (key, (enum_case % enums[key]) if key in enums else (record_case % keys[key])))
    if last:
        out(last)
    out.close()
    out.close()


def generate(schema):
    keys, enums, records = parse(schema)
    out = Out()
    out("// Generated by make_record_wire.py from MessageSchema.txt at build time: edit the table instead.")
    out("using System;")
    out("using System.Collections.Generic;")
    out("using qirn.Game;")
    out("using qirn.Shop;")
    out()
    out.open("namespace MessageSerialization")
    out.open("static class RecordWire")
    dispatch(out, keys, enums)
    for record in records:
        out()
        write_method(out, record)
        out()
        read_method(out, record)
    out.close()
    out.close()
    return "\n".join(out.lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        text = generate(sys.argv[1])
    except SchemaError as error:
        sys.exit(str(error))
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write(text)


if __name__ == "__main__":
    main()
