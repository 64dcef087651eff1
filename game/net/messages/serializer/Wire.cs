using System;
using System.Runtime.CompilerServices;
using System.Text;

namespace MessageSerialization
{
    // Value rules the record writers and readers share.
    public static class Wire
    {
        static readonly Encoding Utf8 = new UTF8Encoding(false);

        // Widened to double: -0.0 counts as the default, NaN does not.
        public static bool IsDefault(float value) { return (double)value == 0.0; }

        // Writers into room the caller made: each returns the position after the value. The common
        // cases are straight code, since Mono keeps a loop's variables on the stack and polls in it.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static unsafe byte* Varint32(byte* at, uint value)
        {
            if (value < 0x80)
            {
                *at = (byte)value;
                return at + 1;
            }
            return Varint64(at, value);
        }

        // A nested record's encoded header (one or two bytes, the first lowest; 0 for none) and its
        // reserved length byte.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static unsafe byte* Header(byte* at, uint header)
        {
            if (header == 0)
                return at;
            *at++ = (byte)header;
            if (header > 0xFF)
                *at++ = (byte)(header >> 8);
            *at = 0;
            return at + 1;
        }

        internal static int VarintSize(uint value)
        {
            int size = 1;
            while (value >= 0x80)
            {
                value >>= 7;
                size++;
            }
            return size;
        }

        internal static unsafe byte* Varint64(byte* at, ulong value)
        {
            while (value >= 0x80)
            {
                *at++ = (byte)(value | 0x80);
                value >>= 7;
            }
            *at++ = (byte)value;
            return at;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static unsafe byte* Float(byte* at, float value)
        {
            *(float*)at = value;
            return at + 4;
        }

        // Room a text's length and bytes may take: three bytes per UTF-16 unit at most.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static int TextRoom(string value) { return value == null ? 0 : value.Length * 3 + 5; }

        // Four ASCII characters (little-endian) as their four bytes.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        static uint Narrow(ulong chars)
        {
            chars = (chars | chars >> 8) & 0x0000FFFF0000FFFFUL;
            return (uint)(chars | chars >> 16);
        }

        // Length and UTF-8 bytes of a text. ASCII is copied eight characters at a time (little-endian),
        // the rest goes through the encoder (a lone surrogate becomes U+FFFD). The length byte is
        // reserved first; a text of 128 bytes or more moves up for a longer length.
        internal static unsafe byte* Text(byte* at, string value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            int chars = value.Length;
            byte* bytes = at + 1;
            int count = 0;
            fixed(char* text = value)
            {
                for (; count + 8 <= chars; count += 8)
                {
                    ulong low = *(ulong*)(text + count);
                    ulong high = *(ulong*)(text + count + 4);
                    if (((low | high) & 0xFF80FF80FF80FF80UL) != 0)
                        break;
                    *(ulong*)(bytes + count) = Narrow(low) | (ulong)Narrow(high) << 32;
                }
                while (count < chars && text[count] < 0x80)
                {
                    bytes[count] = (byte)text[count];
                    count++;
                }
                if (count < chars)
                    count += Utf8.GetBytes(text + count, chars - count, bytes + count, chars * 3 - count);
            }
            if (count < 0x80)
            {
                *at = (byte)count;
                return bytes + count;
            }
            int extra = VarintSize((uint)count) - 1;
            System.Buffer.MemoryCopy(bytes, bytes + extra, count, count);
            Varint32(at, (uint)count);
            return bytes + extra + count;
        }

        // A varint at `at` that may be longer than a byte, read up to end; returns the position after it.
        internal static unsafe byte* LongVarint(byte* at, byte* end, out ulong value)
        {
            ulong result = 0;
            for (int shift = 0; shift < 70; shift += 7)
            {
                if (at >= end)
                    throw new ProtoException("Unexpected end of data in a varint");
                byte b = *at++;
                result |= (ulong)(b & 0x7F) << shift;
                if (b < 0x80)
                {
                    value = result;
                    return at;
                }
            }
            throw new ProtoException("Malformed varint");
        }

        // Strict: only 0 and 1 are booleans.
        internal static bool Bool(ulong value, uint tag)
        {
            if (value > 1)
                throw new ProtoException("Invalid boolean " + value + " in field " + (tag >> 3));
            return value == 1;
        }

        internal static uint ZigZag(int value) { return (uint)((value << 1) ^ (value >> 31)); }

        internal static int UnZigZag(uint value) { return (int)(value >> 1) ^ -(int)(value & 1); }

        internal static Exception SubType(object value, Type expected)
        {
            return new InvalidOperationException("Unexpected sub-type: " + value.GetType().FullName + " where " +
                                                 expected.FullName + " is expected");
        }
    }
}
