namespace Pathfinding.Util
{
    // The reflected CRC-32 (polynomial 0xEDB88320) that saved graphs carry, as a running value without
    // the final inversion: Update(b, Update(a, c)) equals Update(a + b, c).
    public static class Crc32
    {
        const uint kStart = 0xFFFFFFFF;
        const uint kPolynomial = 0xEDB88320;

        // table[0] is the byte-at-a-time table; table[k][b] advances table[k - 1][b] by one zero byte,
        // so eight bytes fold in with eight look-ups and no shift per byte.
        static readonly uint[][] table = MakeTables();

        static uint[][] MakeTables()
        {
            var tables = new uint[8][];
            for (int k = 0; k < 8; k++)
                tables[k] = new uint[256];
            for (uint b = 0; b < 256; b++)
            {
                uint crc = b;
                for (int bit = 0; bit < 8; bit++)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
                tables[0][b] = crc;
            }
            for (int b = 0; b < 256; b++)
            {
                for (int k = 1; k < 8; k++)
                {
                    uint previous = tables[k - 1][b];
                    tables[k][b] = (previous >> 8) ^ tables[0][previous & 0xFF];
                }
            }
            return tables;
        }

        public static uint Update(byte[] data, uint crc)
        {
            uint[] t0 = table[0], t1 = table[1], t2 = table[2], t3 = table[3];
            uint[] t4 = table[4], t5 = table[5], t6 = table[6], t7 = table[7];
            int i = 0;
            int whole = data.Length & ~7;
            while (i < whole)
            {
                uint low = crc ^ (uint)(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | data[i + 3] << 24);
                crc = t7[low & 0xFF] ^ t6[(low >> 8) & 0xFF] ^ t5[(low >> 16) & 0xFF] ^ t4[low >> 24] ^ t3[data[i + 4]] ^
                      t2[data[i + 5]] ^ t1[data[i + 6]] ^ t0[data[i + 7]];
                i += 8;
            }
            for (; i < data.Length; i++)
                crc = (crc >> 8) ^ t0[(crc & 0xFF) ^ data[i]];
            return crc;
        }

        public static uint Compute(byte[] data) { return Update(data, kStart); }
    }
}
