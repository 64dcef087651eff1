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
        public static bool IsDefault(float value)
        {
            return (double)value == 0.0;
        }

        // Writers into room the caller made: each returns the position after the value.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static unsafe byte* Varint32(byte* at, uint value)
        {
            while (value >= 0x80)
            {
                *at++ = (byte)(value | 0x80);
                value >>= 7;
            }
            *at++ = (byte)value;
            return at;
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
        internal static int TextRoom(string value)
        {
            return value == null ? 0 : value.Length * 3 + 5;
        }

        // Length and UTF-8 bytes of a text. ASCII is copied four characters at a time (little-endian),
        // the rest goes through the encoder (a lone surrogate becomes U+FFFD). The length byte is
        // reserved first; a text of 128 bytes or more moves up for a longer length.
        internal static unsafe byte* Text(byte* at, string value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            int chars = value.Length;
            byte* bytes = at + 1;
            int count = 0;
            fixed (char* text = value)
            {
                for (; count + 4 <= chars; count += 4)
                {
                    ulong four = *(ulong*)(text + count);
                    if ((four & 0xFF80FF80FF80FF80UL) != 0)
                        break;
                    *(uint*)(bytes + count) = (uint)(four & 0xFF) | (uint)(four >> 8 & 0xFF00) |
                        (uint)(four >> 16 & 0xFF0000) | (uint)(four >> 24 & 0xFF000000);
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

        internal static uint ZigZag(int value)
        {
            return (uint)((value << 1) ^ (value >> 31));
        }

        internal static int UnZigZag(uint value)
        {
            return (int)(value >> 1) ^ -(int)(value & 1);
        }

        internal static Exception SubType(object value, Type expected)
        {
            return new InvalidOperationException("Unexpected sub-type: " + value.GetType().FullName + " where " +
                expected.FullName + " is expected");
        }
    }
}
