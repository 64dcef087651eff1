using System.IO;
using System.Text;

namespace VarurIzorov
{
    // Byte-level escaping for downloads and forms: URL escaping (percent escapes, '+' for a space)
    // and the quoted-printable "Q" form of RFC 2047 ('=' escapes, '_' for a space), one encoder and
    // one decoder for both.
    internal static class WWWTranscoder
    {
        static byte[] upperHexDigits = Encoding.ASCII.GetBytes("0123456789ABCDEF");
        static byte[] lowerHexDigits = Encoding.ASCII.GetBytes("0123456789abcdef");
        static byte urlEscapeChar = (byte)'%';
        static byte urlSpace = (byte)'+';
        // Holds '%', '+', '&' and '=' so that escaped form values and query parts keep their structure.
        static byte[] urlForbidden = Encoding.ASCII.GetBytes("\"#$%&'+,/:;<=>?@[\\]^`{|}~");
        static byte qpEscapeChar = (byte)'=';
        static byte qpSpace = (byte)'_';
        // Holds '=', '?' and '_' so that an encoded word stays valid.
        static byte[] qpForbidden = Encoding.ASCII.GetBytes("=?_\"(),:;");

        public static string URLEncode(string s) { return URLEncode(s, Encoding.UTF8); }

        public static string URLEncode(string s, Encoding e)
        {
            return Encoding.ASCII.GetString(Encode(e.GetBytes(s), urlEscapeChar, urlSpace, urlForbidden, false));
        }

        public static byte[] URLEncode(byte[] b) { return Encode(b, urlEscapeChar, urlSpace, urlForbidden, false); }

        public static string URLDecode(string s) { return URLDecode(s, Encoding.UTF8); }

        public static string URLDecode(string s, Encoding e)
        {
            return e.GetString(Decode(Encoding.ASCII.GetBytes(s), urlEscapeChar, urlSpace));
        }

        public static byte[] URLDecode(byte[] b) { return Decode(b, urlEscapeChar, urlSpace); }

        public static string QPEncode(string s) { return QPEncode(s, Encoding.UTF8); }

        public static string QPEncode(string s, Encoding e)
        {
            return Encoding.ASCII.GetString(Encode(e.GetBytes(s), qpEscapeChar, qpSpace, qpForbidden, true));
        }

        public static byte[] QPEncode(byte[] b) { return Encode(b, qpEscapeChar, qpSpace, qpForbidden, true); }

        public static string QPDecode(string s) { return QPDecode(s, Encoding.UTF8); }

        public static string QPDecode(string s, Encoding e)
        {
            return e.GetString(Decode(Encoding.ASCII.GetBytes(s), qpEscapeChar, qpSpace));
        }

        public static byte[] QPDecode(byte[] b) { return Decode(b, qpEscapeChar, qpSpace); }

        public static bool SevenBitClean(string s) { return SevenBitClean(s, Encoding.UTF8); }

        public static bool SevenBitClean(string s, Encoding e) { return SevenBitClean(e.GetBytes(s)); }

        public static bool SevenBitClean(byte[] b)
        {
            foreach (byte c in b)
                if (c < 0x20 || c > 0x7E)
                    return false;
            return true;
        }

        public static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            using (MemoryStream stream = new MemoryStream(input.Length * 2))
            {
                foreach (byte b in input)
                {
                    if (b == 0x20)
                        stream.WriteByte(space);
                    else if (b < 0x20 || b > 0x7E || ByteArrayContains(forbidden, b))
                    {
                        stream.WriteByte(escapeChar);
                        stream.Write(Byte2Hex(b, uppercase ? upperHexDigits : lowerHexDigits), 0, 2);
                    }
                    else
                        stream.WriteByte(b);
                }
                return stream.ToArray();
            }
        }

        public static byte[] Decode(byte[] input, byte escapeChar, byte space)
        {
            using (MemoryStream stream = new MemoryStream(input.Length))
            {
                for (int i = 0; i < input.Length; i++)
                {
                    if (input[i] == space)
                        stream.WriteByte(0x20);
                    else if (input[i] == escapeChar && i + 2 < input.Length)
                    {
                        stream.WriteByte(Hex2Byte(input, i + 1));
                        i += 2;
                    }
                    else
                        stream.WriteByte(input[i]);
                }
                return stream.ToArray();
            }
        }

        public static byte[] Byte2Hex(byte b, byte[] digits) { return new byte[] { digits[b >> 4], digits[b & 15] }; }

        public static byte Hex2Byte(byte[] input, int offset)
        {
            byte r = 0;
            for (int i = offset; i < offset + 2; i++)
            {
                int v = input[i];
                if (v >= '0' && v <= '9')
                    v -= 0x30;
                else if (v >= 'A' && v <= 'K')
                    v -= 0x37;
                else if (v >= 'a' && v <= 'f')
                    v -= 0x57;
                if (v > 15)
                    return (byte)'?';
                r = (byte)((r << 4) + v);
            }
            return r;
        }

        public static bool ByteArrayContains(byte[] array, byte b)
        {
            foreach (byte c in array)
                if (c == b)
                    return true;
            return false;
        }
    }
}
