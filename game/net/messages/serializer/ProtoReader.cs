using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace MessageSerialization
{
    // Protocol Buffers input from untrusted bytes: every read stays inside the current sub-item,
    // every length prefix is checked against the bytes left, and nesting is bounded.
    // The record readers take each field header as its raw tag (number << 3 | wire type).
    public sealed class ProtoReader
    {
        public const int MaxDepth = 64;

        // What EndSubItem needs to restore the enclosing item.
        internal struct SubItem
        {
            internal int OuterLimit;
            internal int OuterGroup;
            internal bool IsGroup;
        }

        static readonly Encoding Utf8 = new UTF8Encoding(false, false);

        byte[] data;
        int position;
        // End of the current sub-item; an ended group pulls it down to its end tag.
        int limit;
        int depth;
        // Field number of the innermost open group (0: none), and whether its end has been read.
        int groupField;
        bool groupEnded;

        public ProtoReader(byte[] data, int offset, int count) { Reset(data, offset, count); }

        // Starts over on other bytes, so one reader serves many payloads.
        public void Reset(byte[] data, int offset, int count)
        {
            if (data == null)
                throw new ArgumentNullException("data");
            if (offset < 0 || count < 0 || offset > data.Length - count)
                throw new ArgumentOutOfRangeException("count");
            this.data = data;
            position = offset;
            limit = offset + count;
            depth = 0;
            groupField = 0;
            groupEnded = false;
        }

        // Reads the rest of the stream; a memory stream's own buffer is read in place.
        public static ProtoReader FromStream(Stream source)
        {
            MemoryStream memory = source as MemoryStream;
            ArraySegment<byte> segment;
            if (memory != null && memory.TryGetBuffer(out segment))
            {
                // A stream may be positioned past its end, where nothing is left to read.
                int start = (int)Math.Min(memory.Position, memory.Length);
                memory.Position = memory.Length;
                return new ProtoReader(segment.Array, segment.Offset + start, (int)memory.Length - start);
            }
            var copy = new MemoryStream();
            source.CopyTo(copy);
            return new ProtoReader(copy.GetBuffer(), 0, (int)copy.Length);
        }

        public bool HasMore
        {
            get {
                return position < limit;
            }
        }

        // For the record readers, which read plain fields through a pointer of their own.
        internal byte[] Data
        {
            get {
                return data;
            }
        }
        internal int Position
        {
            get {
                return position;
            }
            set {
                position = value;
            }
        }
        internal int Limit
        {
            get {
                return limit;
            }
        }

        // The next field's tag, or 0 at the end of the current sub-item, group or data. The record
        // readers take the plain one-byte headers themselves.
        internal uint Tag()
        {
            if (position >= limit)
                return 0;
            uint tag = RawTag();
            WireType type = (WireType)(tag & 7);
            if (type == WireType.EndGroup)
            {
                if (tag >> 3 != groupField)
                    throw new ProtoException("Unexpected end of group " + (tag >> 3));
                groupEnded = true;
                limit = position;
                return 0;
            }
            if ((int)type > (int)WireType.Fixed32)
                throw new ProtoException("Invalid wire-type " + (int)type + " of field " + (tag >> 3));
            return tag;
        }

        uint RawTag()
        {
            ulong tag = Varint64();
            if (tag > uint.MaxValue || (tag >> 3) == 0)
                throw new ProtoException("Invalid field in source data: " + (tag >> 3));
            return (uint)tag;
        }

        internal Exception WrongWireType(uint tag, WireType expected)
        {
            return new ProtoException("Invalid wire-type " + (tag & 7) + " in field " + (tag >> 3) + ", expected " +
                                      (int)expected);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal ulong Varint64()
        {
            int at = position;
            if (at < limit)
            {
                uint first = data[at];
                if (first < 0x80)
                {
                    position = at + 1;
                    return first;
                }
            }
            return LongVarint();
        }

        // 32-bit integers take the low bits of the varint, so ten-byte negative forms read back.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal uint Varint32() { return (uint)Varint64(); }

        unsafe ulong LongVarint()
        {
            fixed(byte* start = data)
            {
                ulong value;
                byte* after = Wire.LongVarint(start + position, start + limit, out value);
                position = (int)(after - start);
                return value;
            }
        }

        internal bool Bool(uint tag) { return Wire.Bool(Varint64(), tag); }

        internal unsafe float Float()
        {
            uint bits = Fixed32();
            return *(float*)&bits;
        }

        // A double arriving in a float field is narrowed; only a finite double may not overflow.
        internal float FloatFromDouble(uint tag)
        {
            double wide = BitConverter.Int64BitsToDouble((long)Fixed64());
            float narrow = (float)wide;
            if (float.IsInfinity(narrow) && !double.IsInfinity(wide))
                throw new OverflowException("Value " + wide + " of field " + (tag >> 3) + " overflows a float");
            return narrow;
        }

        uint Fixed32()
        {
            Need(4);
            int at = position;
            uint value = (uint)(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24);
            position = at + 4;
            return value;
        }

        ulong Fixed64()
        {
            uint low = Fixed32();
            uint high = Fixed32();
            return (ulong)high << 32 | low;
        }

        internal string String()
        {
            int count = Length();
            string value = Decode(data, position, count);
            position += count;
            return value;
        }

        // An ASCII text is widened straight into a new string of its length, filled in place before
        // anyone sees it (making a string costs Mono far more than the widening); others go through
        // the decoder, which makes invalid UTF-8 U+FFFD.
        static unsafe string Decode(byte[] bytes, int offset, int count)
        {
            if (count == 0)
                return "";
            fixed(byte* start = &bytes[offset])
            {
                if (!IsAscii(start, count))
                    return Utf8.GetString(bytes, offset, count);
                string text = new string('\0', count);
                fixed(char* chars = text)
                {
                    int i = 0;
                    for (; i + 4 <= count; i += 4)
                    {
                        ulong four = *(uint*)(start + i);
                        *(ulong*)(chars + i) =
                            (four & 0xFF) | (four & 0xFF00) << 8 | (four & 0xFF0000) << 16 | (four & 0xFF000000) << 24;
                    }
                    for (; i < count; i++)
                        chars[i] = (char)start[i];
                }
                return text;
            }
        }

        static unsafe bool IsAscii(byte* bytes, int count)
        {
            int i = 0;
            for (; i + 8 <= count; i += 8)
            {
                if ((*(ulong*)(bytes + i) & 0x8080808080808080UL) != 0)
                    return false;
            }
            for (; i < count; i++)
            {
                if (bytes[i] >= 0x80)
                    return false;
            }
            return true;
        }

        // Opens the value of the field as a sub-item: length-delimited or a group.
        internal SubItem StartSubItem(uint tag)
        {
            if (depth >= MaxDepth)
                throw new ProtoException("Messages nested deeper than " + MaxDepth);
            SubItem item = new SubItem { OuterLimit = limit, OuterGroup = groupField };
            WireType type = (WireType)(tag & 7);
            if (type == WireType.String)
            {
                int count = Length();
                limit = position + count;
                // An end-group tag inside belongs to no group.
                groupField = 0;
            }
            else if (type == WireType.StartGroup)
            {
                item.IsGroup = true;
                groupField = (int)(tag >> 3);
                groupEnded = false;
            }
            else
            {
                throw new ProtoException("Invalid wire-type " + (int)type + " for a sub-item in field " + (tag >> 3));
            }
            depth++;
            return item;
        }

        internal void EndSubItem(SubItem item)
        {
            if (item.IsGroup)
            {
                if (!groupEnded)
                    throw new ProtoException("Group of field " + groupField + " is not terminated");
                groupEnded = false;
            }
            else if (position != limit)
            {
                throw new ProtoException("Sub-item not read to its end");
            }
            limit = item.OuterLimit;
            groupField = item.OuterGroup;
            depth--;
        }

        // Gives a list that is about to grow room for this element and the ones right behind it under the
        // same tag, so a list arriving in one run is allocated once.
        internal void Reserve<T>(List<T> list, uint tag)
        {
            if (list.Count < list.Capacity)
                return;
            int count = 1;
            int at = ValueEnd(position, tag);
            while (at >= 0 && (at = SameTag(at, tag)) >= 0 && (at = ValueEnd(at, tag)) >= 0)
                count++;
            Grow(list, count);
        }

        // The same for the elements of an open packed sub-item: varints (size 0) end at bytes below 0x80.
        internal void ReservePacked<T>(List<T> list, int size)
        {
            int count = 0;
            if (size > 0)
            {
                count = (limit - position) / size;
            }
            else
            {
                for (int at = position; at < limit; at++)
                {
                    if (data[at] < 0x80)
                        count++;
                }
            }
            Grow(list, count);
        }

        // Room for count more elements. Past the first arrival a list at least doubles, so elements
        // arriving in many short runs, other fields between them, cost no more than one long run.
        static void Grow<T>(List<T> list, int count)
        {
            if (list.Capacity - list.Count < count)
                list.Capacity = list.Count + Math.Max(count, list.Count);
        }

        // Position past the value of a field with this tag that starts at `at`; -1 when it runs past
        // the item or is a group.
        int ValueEnd(int at, uint tag)
        {
            switch ((WireType)(tag & 7))
            {
            case WireType.Varint:
                while (at < limit && data[at] >= 0x80)
                    at++;
                return at < limit ? at + 1 : -1;
            case WireType.Fixed64: return limit - at >= 8 ? at + 8 : -1;
            case WireType.Fixed32: return limit - at >= 4 ? at + 4 : -1;
            case WireType.String:
                ulong length = 0;
                for (int shift = 0; at < limit && shift < 35; shift += 7)
                {
                    byte b = data[at++];
                    length |= (ulong)(b & 0x7F) << shift;
                    if (b < 0x80)
                        return length <= (ulong)(limit - at) ? at + (int)length : -1;
                }
                return -1;
            default: return -1;
            }
        }

        // Position past the header at `at` when it is this tag, else -1.
        int SameTag(int at, uint tag)
        {
            for (uint rest = tag;; rest >>= 7)
            {
                if (at >= limit)
                    return -1;
                uint expected = rest < 0x80 ? rest : (rest & 0x7F) | 0x80;
                if (data[at++] != expected)
                    return -1;
                if (rest < 0x80)
                    return at;
            }
        }

        // Skips the value of a field the record does not know, by its wire type.
        internal void Skip(uint tag) { SkipValue(tag, depth); }

        void SkipValue(uint tag, int level)
        {
            switch ((WireType)(tag & 7))
            {
            case WireType.Varint: Varint64(); break;
            case WireType.Fixed64:
                Need(8);
                position += 8;
                break;
            case WireType.String:
                int count = Length();
                position += count;
                break;
            case WireType.Fixed32:
                Need(4);
                position += 4;
                break;
            case WireType.StartGroup: SkipGroup(tag >> 3, level + 1); break;
            default: throw new ProtoException("Invalid wire-type " + (tag & 7) + " of field " + (tag >> 3));
            }
        }

        void SkipGroup(uint number, int level)
        {
            if (level > MaxDepth)
                throw new ProtoException("Groups nested deeper than " + MaxDepth);
            while (true)
            {
                if (position >= limit)
                    throw new ProtoException("Group of field " + number + " is not terminated");
                uint tag = RawTag();
                if ((WireType)(tag & 7) == WireType.EndGroup)
                {
                    if (tag >> 3 != number)
                        throw new ProtoException("Unexpected end of group " + (tag >> 3));
                    return;
                }
                SkipValue(tag, level);
            }
        }

        int Length()
        {
            ulong count = Varint64();
            if (count > (ulong)(limit - position))
                throw new ProtoException("Length " + count + " runs past the end of the data");
            return (int)count;
        }

        void Need(int count)
        {
            if (limit - position < count)
                throw new ProtoException("Unexpected end of data");
        }
    }
}
