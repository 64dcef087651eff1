using System;
using System.Linq;
using System.Text;
using NUnit.Framework;
using Pathfinding.Util;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class Crc32Tests
    {
        // The reflected CRC-32 bit by bit, without a table and without the final inversion.
        static uint BitwiseUpdate(byte[] data, uint crc)
        {
            foreach (byte b in data)
            {
                crc ^= b;
                for (int bit = 0; bit < 8; bit++)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return crc;
        }

        [Test]
        public void MatchesTheStandardCheckValueWithoutItsFinalInversion()
        {
            Assert.AreEqual(0x340BC6D9u, Crc32.Compute(Encoding.ASCII.GetBytes("123456789")));
            Assert.AreEqual(0xFFFFFFFFu, Crc32.Compute(new byte[0]));
            Assert.AreEqual(0x12345678u, Crc32.Update(new byte[0], 0x12345678u));
        }

        [Test]
        public void RandomBuffersMatchTheBitwiseRuleAndChain()
        {
            var random = new Random(29);
            foreach (int length in new[] { 1, 7, 64, 1000, 65536 })
            {
                var data = new byte[length];
                random.NextBytes(data);
                uint start = (uint)random.Next();
                Assert.AreEqual(BitwiseUpdate(data, start), Crc32.Update(data, start), length + " bytes");
                int half = length / 2;
                uint chained = Crc32.Update(data.Skip(half).ToArray(), Crc32.Update(data.Take(half).ToArray(), start));
                Assert.AreEqual(Crc32.Update(data, start), chained, "two halves of " + length + " bytes");
            }
        }
    }
}
