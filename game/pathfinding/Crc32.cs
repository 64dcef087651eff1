using System;
using System.Runtime.InteropServices;

namespace Pathfinding.Util
{
    // The reflected CRC-32 (polynomial 0xEDB88320) that saved graphs carry, as a running value without
    // the final inversion: Update(b, Update(a, c)) equals Update(a + b, c).
    public static class Crc32
    {
        const uint kStart = 0xFFFFFFFF;

        // zlib inverts the value before and after; inverting around it leaves the plain table steps.
        [DllImport("libz.so.1", EntryPoint = "crc32")]
        static extern ulong ZlibCrc32(ulong crc, byte[] data, uint length);

        public static uint Update(byte[] data, uint crc)
        {
            if (data.Length == 0)
                return crc;
            return ~(uint)ZlibCrc32(~crc, data, (uint)data.Length);
        }

        public static uint Compute(byte[] data) { return Update(data, kStart); }
    }
}
