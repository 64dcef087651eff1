namespace Pathfinding.Util
{
    // The reflected CRC-32 (polynomial 0xEDB88320) that saved graphs carry, as a running value without
    // the final inversion: Update(b, Update(a, c)) equals Update(a + b, c).
    public static class Crc32
    {
        const uint kStart = 0xFFFFFFFF;
        const uint kPolynomial = 0xEDB88320;
        const int kSlices = 16;

        // Entry 256 k + b advances the byte-at-a-time entry b (k = 0) by k zero bytes, so sixteen
        // bytes fold in with sixteen independent look-ups.
        static readonly uint[] table = MakeTable();

        static uint[] MakeTable()
        {
            var made = new uint[256 * kSlices];
            for (uint b = 0; b < 256; b++)
            {
                uint crc = b;
                for (int bit = 0; bit < 8; bit++)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
                made[b] = crc;
            }
            for (int k = 1; k < kSlices; k++)
            {
                for (int b = 0; b < 256; b++)
                {
                    uint previous = made[256 * (k - 1) + b];
                    made[256 * k + b] = (previous >> 8) ^ made[previous & 0xFF];
                }
            }
            return made;
        }

        // Checksums run over every archive entry as it is written and read; without bounds checks per
        // byte they keep pace with the writing.
        public static unsafe uint Update(byte[] data, uint crc)
        {
            int length = data.Length;
            if (length == 0)
                return crc;
            fixed(byte* bytes = data) fixed(uint* t = table)
            {
                byte* p = bytes;
                byte* whole = bytes + (length - length % kSlices);
                while (p < whole)
                {
                    uint a = crc ^ (uint)(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
                    uint b = (uint)(p[4] | p[5] << 8 | p[6] << 16 | p[7] << 24);
                    uint c = (uint)(p[8] | p[9] << 8 | p[10] << 16 | p[11] << 24);
                    uint d = (uint)(p[12] | p[13] << 8 | p[14] << 16 | p[15] << 24);
                    crc = t[0xF00 + (a & 0xFF)] ^ t[0xE00 + ((a >> 8) & 0xFF)] ^ t[0xD00 + ((a >> 16) & 0xFF)] ^
                          t[0xC00 + (a >> 24)] ^ t[0xB00 + (b & 0xFF)] ^ t[0xA00 + ((b >> 8) & 0xFF)] ^
                          t[0x900 + ((b >> 16) & 0xFF)] ^ t[0x800 + (b >> 24)] ^ t[0x700 + (c & 0xFF)] ^
                          t[0x600 + ((c >> 8) & 0xFF)] ^ t[0x500 + ((c >> 16) & 0xFF)] ^ t[0x400 + (c >> 24)] ^
                          t[0x300 + (d & 0xFF)] ^ t[0x200 + ((d >> 8) & 0xFF)] ^ t[0x100 + ((d >> 16) & 0xFF)] ^
                          t[d >> 24];
                    p += kSlices;
                }
                byte* end = bytes + length;
                for (; p < end; p++)
                    crc = (crc >> 8) ^ t[(crc & 0xFF) ^ *p];
            }
            return crc;
        }

        public static uint Compute(byte[] data) { return Update(data, kStart); }
    }
}
