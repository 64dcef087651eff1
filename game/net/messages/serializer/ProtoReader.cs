using System;
using System.IO;
using System.Text;

namespace MessageSerialization
{
    // Protocol Buffers input from untrusted bytes: every read stays inside the current sub-item,
    // every length prefix is checked against the bytes left, and nesting is bounded.
    public sealed class ProtoReader
    {
        public const int MaxDepth = 64;

        // What EndSubItem needs to restore the enclosing item.
        public struct SubItem
        {
            internal int OuterLimit;
            internal int OuterGroup;
            internal bool IsGroup;
        }

        static readonly Encoding Utf8 = new UTF8Encoding(false, false);

        readonly byte[] data;
        int position;
        int limit;
        int depth;
        // Field number of the innermost open group (0: none), and whether its end has been read.
        int groupField;
        bool groupEnded;
        int fieldNumber;
        WireType wireType;

        public ProtoReader(byte[] data, int offset, int count)
        {
            if (data == null)
                throw new ArgumentNullException("data");
            if (offset < 0 || count < 0 || offset > data.Length - count)
                throw new ArgumentOutOfRangeException("count");
            this.data = data;
            position = offset;
            limit = offset + count;
        }

        // Reads the rest of the stream; a memory stream's own buffer is read in place.
        public static ProtoReader FromStream(Stream source)
        {
            MemoryStream memory = source as MemoryStream;
            ArraySegment<byte> segment;
            if (memory != null && memory.TryGetBuffer(out segment))
            {
                int start = (int)memory.Position;
                int count = (int)memory.Length - start;
                memory.Position = memory.Length;
                return new ProtoReader(segment.Array, segment.Offset + start, Math.Max(count, 0));
            }
            var copy = new MemoryStream();
            source.CopyTo(copy);
            return new ProtoReader(copy.GetBuffer(), 0, (int)copy.Length);
        }

        public int FieldNumber { get { return fieldNumber; } }
        public WireType WireType { get { return wireType; } }
        public bool HasMore { get { return position < limit; } }

        // The next field's number, or 0 at the end of the current sub-item, group or data.
        public int ReadFieldHeader()
        {
            if (groupEnded || position >= limit)
                return 0;
            int number;
            WireType type;
            ReadTag(out number, out type);
            if (type == WireType.EndGroup)
            {
                if (number != groupField)
                    throw new ProtoException("Unexpected end of group " + number);
                groupEnded = true;
                return 0;
            }
            if ((int)type > (int)WireType.Fixed32)
                throw new ProtoException("Invalid wire-type " + (int)type + " of field " + number);
            fieldNumber = number;
            wireType = type;
            return number;
        }

        public ulong ReadVarint64()
        {
            // Most tags and values are one byte.
            if (position < limit && data[position] < 0x80)
                return data[position++];
            ulong value = 0;
            for (int shift = 0; shift < 70; shift += 7)
            {
                if (position >= limit)
                    throw new ProtoException("Unexpected end of data in a varint");
                byte b = data[position++];
                value |= (ulong)(b & 0x7F) << shift;
                if (b < 0x80)
                    return value;
            }
            throw new ProtoException("Malformed varint");
        }

        // 32-bit integers take the low bits of the varint, so ten-byte negative forms read back.
        public uint ReadVarint32()
        {
            return (uint)ReadVarint64();
        }

        public uint ReadFixed32()
        {
            Need(4);
            uint value = (uint)(data[position] | data[position + 1] << 8 | data[position + 2] << 16 | data[position + 3] << 24);
            position += 4;
            return value;
        }

        public ulong ReadFixed64()
        {
            uint low = ReadFixed32();
            uint high = ReadFixed32();
            return (ulong)high << 32 | low;
        }

        public string ReadString()
        {
            int count = ReadLength();
            string value = Utf8.GetString(data, position, count);
            position += count;
            return value;
        }

        // Opens the value of the current field as a sub-item: length-delimited or a group.
        public SubItem StartSubItem()
        {
            if (depth >= MaxDepth)
                throw new ProtoException("Messages nested deeper than " + MaxDepth);
            SubItem item = new SubItem { OuterLimit = limit, OuterGroup = groupField };
            if (wireType == WireType.String)
            {
                int count = ReadLength();
                limit = position + count;
                // An end-group tag inside belongs to no group.
                groupField = 0;
            }
            else if (wireType == WireType.StartGroup)
            {
                item.IsGroup = true;
                groupField = fieldNumber;
                groupEnded = false;
            }
            else
            {
                throw new ProtoException("Invalid wire-type " + (int)wireType + " for a sub-item in field " + fieldNumber);
            }
            depth++;
            return item;
        }

        public void EndSubItem(SubItem item)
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

        // Skips the value of the current field by its wire type.
        public void SkipField()
        {
            SkipValue(fieldNumber, wireType, depth);
        }

        void SkipValue(int number, WireType type, int level)
        {
            switch (type)
            {
                case WireType.Varint:
                    ReadVarint64();
                    break;
                case WireType.Fixed64:
                    Need(8);
                    position += 8;
                    break;
                case WireType.String:
                    int count = ReadLength();
                    position += count;
                    break;
                case WireType.Fixed32:
                    Need(4);
                    position += 4;
                    break;
                case WireType.StartGroup:
                    SkipGroup(number, level + 1);
                    break;
                default:
                    throw new ProtoException("Invalid wire-type " + (int)type + " of field " + number);
            }
        }

        void SkipGroup(int number, int level)
        {
            if (level > MaxDepth)
                throw new ProtoException("Groups nested deeper than " + MaxDepth);
            while (true)
            {
                if (position >= limit)
                    throw new ProtoException("Group of field " + number + " is not terminated");
                int inner;
                WireType type;
                ReadTag(out inner, out type);
                if (type == WireType.EndGroup)
                {
                    if (inner != number)
                        throw new ProtoException("Unexpected end of group " + inner);
                    return;
                }
                SkipValue(inner, type, level);
            }
        }

        void ReadTag(out int number, out WireType type)
        {
            ulong tag = ReadVarint64();
            if (tag > uint.MaxValue || (tag >> 3) == 0)
                throw new ProtoException("Invalid field in source data: " + (tag >> 3));
            number = (int)(tag >> 3);
            type = (WireType)(tag & 7);
        }

        int ReadLength()
        {
            ulong count = ReadVarint64();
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
