using System;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text;
using NUnit.Framework;
using Pathfinding.Util;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class Crc32Tests
    {
        // zlib's table, which inverts the running value before and after every call.
        [DllImport("libz.so.1", EntryPoint = "crc32")]
        static extern ulong ZlibCrc32(ulong crc, byte[] data, uint length);

        static uint ZlibUpdate(byte[] data, uint crc) { return ~(uint)ZlibCrc32(~crc, data, (uint)data.Length); }

        [Test]
        public void MatchesTheStandardCheckValueWithoutItsFinalInversion()
        {
            Assert.AreEqual(0x340BC6D9u, Crc32.Compute(Encoding.ASCII.GetBytes("123456789")));
            Assert.AreEqual(0xFFFFFFFFu, Crc32.Compute(new byte[0]));
            Assert.AreEqual(0x12345678u, Crc32.Update(new byte[0], 0x12345678u));
        }

        [Test]
        public void RandomBuffersMatchZlibAndChain()
        {
            var random = new Random(29);
            foreach (int length in new[] { 1, 7, 15, 16, 17, 33, 1000, 65536, 65543 })
            {
                var data = new byte[length];
                random.NextBytes(data);
                uint start = (uint)random.Next();
                Assert.AreEqual(ZlibUpdate(data, start), Crc32.Update(data, start), length + " bytes");
                int half = length / 2;
                uint chained = Crc32.Update(data.Skip(half).ToArray(), Crc32.Update(data.Take(half).ToArray(), start));
                Assert.AreEqual(Crc32.Update(data, start), chained, "two halves of " + length + " bytes");
            }
        }
    }
}
