using System;

namespace Pathfinding.Util
{
    // The kit's 128-bit identifier of graphs. Bytes are the two halves little-endian; the text is the
    // halves as 16 hexadecimal digits each, joined by a hyphen. Not a standard UUID.
    public struct Guid
    {
        const string kDigits = "0123456789abcdef";

        readonly ulong a;
        readonly ulong b;

        public Guid(byte[] bytes)
        {
            a = BitConverter.ToUInt64(LittleEndian(bytes, 0), 0);
            b = BitConverter.ToUInt64(LittleEndian(bytes, 8), 0);
        }

        public Guid(string text)
        {
            a = 0;
            b = 0;
            if (text.Length < 32)
                throw new FormatException("An identifier has 32 hexadecimal digits: \"" + text + "\" is too short");
            int index = 0;
            a = ReadHalf(text, ref index);
            b = ReadHalf(text, ref index);
        }

        static byte[] LittleEndian(byte[] bytes, int start)
        {
            var half = new byte[8];
            for (int i = 0; i < 8; i++)
                half[i] = bytes[start + i];
            if (!BitConverter.IsLittleEndian)
                Array.Reverse(half);
            return half;
        }

        static ulong ReadHalf(string text, ref int index)
        {
            ulong half = 0;
            for (int shift = 60; shift >= 0;)
            {
                if (index >= text.Length)
                    throw new FormatException("The identifier \"" + text + "\" ends before its 32nd digit");
                char c = text[index++];
                if (c == '-')
                    continue;
                int digit = kDigits.IndexOf(char.ToLowerInvariant(c));
                if (digit < 0)
                    throw new FormatException("'" + c + "' is not a hexadecimal digit of an identifier");
                half |= (ulong)digit << shift;
                shift -= 4;
            }
            return half;
        }

        public static Guid Parse(string text) { return new Guid(text); }

        public static Guid NewGuid()
        {
            var bytes = new byte[16];
            new Random().NextBytes(bytes);
            return new Guid(bytes);
        }

        public byte[] ToByteArray()
        {
            var bytes = new byte[16];
            for (int i = 0; i < 8; i++)
            {
                bytes[i] = (byte)(a >> (8 * i));
                bytes[8 + i] = (byte)(b >> (8 * i));
            }
            return bytes;
        }

        public override bool Equals(object other) { return other is Guid && this == (Guid)other; }

        public override int GetHashCode() { return unchecked((int)a); }

        public static bool operator ==(Guid x, Guid y) { return x.a == y.a && x.b == y.b; }

        public static bool operator !=(Guid x, Guid y) { return !(x == y); }

        public override string ToString() { return a.ToString("x16") + "-" + b.ToString("x16"); }
    }
}
