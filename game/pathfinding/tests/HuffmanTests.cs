using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class HuffmanTests
    {
        static byte[] Stream(params object[] parts)
        {
            var bytes = new List<byte>();
            foreach (object part in parts)
            {
                if (part is long)
                    bytes.AddRange(BitConverter.GetBytes((long)part));
                else
                    bytes.AddRange((byte[])part);
            }
            return bytes.ToArray();
        }

        static long Entry(int symbol, int bits, int code) { return ((long)((symbol << 8) ^ bits) << 48) ^ code; }

        static readonly byte[] kMarker = { 0x42, 0x43, 0x44 };

        [Test]
        public void SmallStreamsByteForByte()
        {
            byte[] single = new Huffman(Enumerable.Repeat((byte)7, 8).ToArray()).Encode();
            Assert.AreEqual(Stream(8L, new byte[] { 0 }, Entry(7, 1, 1), kMarker, new byte[] { 0xFF }), single,
                            "one symbol codes as a single 1 bit");
            byte[] two = new Huffman(new byte[] { 0x41, 0x41, 0x42 }).Encode();
            Assert.AreEqual(Stream(3L, new byte[] { 1 }, Entry(0x41, 1, 1), Entry(0x42, 2, 1), kMarker,
                                   new byte[] { 0xD0 }),
                            two);
            Assert.AreEqual(new byte[] { 0x41, 0x41, 0x42 }, Huffman.Decode(two));
        }

        // The optimal total of code lengths, by repeatedly merging the two least frequent weights.
        static long OptimalBits(long[] counts)
        {
            var weights = new List<long>(counts.Where(c => c > 0));
            if (weights.Count == 1)
                return 0;
            long total = 0;
            while (weights.Count > 1)
            {
                weights.Sort();
                long merged = weights[0] + weights[1];
                total += merged;
                weights.RemoveRange(0, 2);
                weights.Add(merged);
            }
            return total;
        }

        [Test]
        public void RoundTripsAndCodesOptimallyButForTheOneBitThatKeepsCodesFromZero()
        {
            var random = new Random(41);
            foreach (int length in new[] { 1, 2, 17, 300, 4096, 65536 })
            {
                var data = new byte[length];
                int alphabet = 1 + random.Next(256);
                for (int i = 0; i < length; i++)
                    data[i] = (byte)Math.Min(255, (int)(Math.Pow(random.NextDouble(), 3) * alphabet));
                byte[] encoded = new Huffman(data).Encode();
                Assert.AreEqual(data, Huffman.Decode(encoded), length + " bytes");

                var counts = new long[256];
                foreach (byte b in data)
                    counts[b]++;
                int entries = encoded[8] + 1;
                long coded = 0;
                var extraBitCandidates = new List<long>();
                for (int e = 0; e < entries; e++)
                {
                    long entry = BitConverter.ToInt64(encoded, 9 + 8 * e);
                    int symbol = (int)((ulong)entry >> 56), bits = (int)((entry >> 48) & 0xFF), code = (int)entry;
                    coded += counts[symbol] * bits;
                    if (code == 1)
                        extraBitCandidates.Add(counts[symbol]);
                }
                long optimum = OptimalBits(counts);
                Assert.IsTrue(extraBitCandidates.Contains(coded - optimum),
                              length + " bytes: " + coded + " bits against " + optimum);
                Assert.AreEqual((coded + 7) / 8, encoded.Length - 12 - 8 * entries, "the coded bytes");
            }
        }

        // Fibonacci counts make the deepest tree the format carries: codes from 1 bit up to 24.
        [Test]
        public void RoundTripsCodesOfEveryLength()
        {
            var data = new List<byte>();
            long previous = 1, count = 1;
            for (int symbol = 0; symbol < 25; symbol++)
            {
                for (long i = 0; i < count; i++)
                    data.Add((byte)(symbol * 11));
                long next = previous + count;
                previous = count;
                count = next;
            }
            var random = new Random(5);
            byte[] shuffled = data.OrderBy(b => random.Next()).ToArray();
            byte[] encoded = new Huffman(shuffled).Encode();
            int longest = 0;
            for (int e = 0; e <= encoded[8]; e++)
                longest = Math.Max(longest, (int)((BitConverter.ToInt64(encoded, 9 + 8 * e) >> 48) & 0xFF));
            Assert.AreEqual(Huffman.kMaxCodeBits, longest);
            Assert.AreEqual(shuffled, Huffman.Decode(encoded));
        }

        [Test]
        public void EncodingTwiceGivesTheSameStream()
        {
            var coder = new Huffman("the same words, twice");
            byte[] first = coder.Encode();
            Assert.AreEqual(first, coder.Encode());
            Assert.Throws<InvalidOperationException>(() => new Huffman(new byte[0]).Encode(),
                                                     "an empty input has no table");
        }

        [Test]
        public void UntrustedStreamsFailWithAFormatError()
        {
            byte[] good = new Huffman(new byte[] { 0x41, 0x41, 0x42 }).Encode();
            var cases = new[] {
                new { stream = good.Take(10).ToArray(), what = "truncated in the table" },
                new { stream = Stream(1000000L, new byte[] { 1 }, Entry(0x41, 1, 1), Entry(0x42, 2, 1), kMarker,
                                      new byte[] { 0xD0 }),
                      what = "a length past the coded bits" },
                new { stream = Stream(3L, new byte[] { 200 }, Entry(0x41, 1, 1), kMarker, new byte[] { 0xD0 }),
                      what = "a table past the data" },
                new { stream = Stream(3L, new byte[] { 0 }, Entry(0x41, 30, 1), kMarker, new byte[] { 0xD0, 0, 0, 0 }),
                      what = "a 30-bit code" },
                new { stream =
                          Stream(3L, new byte[] { 0 }, Entry(0x41, 2, 3), kMarker, new byte[] { 0x00, 0, 0, 0, 0, 0 }),
                      what = "bits that match nothing" },
                new { stream = Stream(5L, new byte[] { 0 }, Entry(0x41, 1, 1), kMarker, new byte[] { 0xF0 }),
                      what = "fewer codes than the length" },
            };
            foreach (var c in cases)
                Assert.Throws<FormatException>(() => Huffman.Decode(c.stream), c.what);
            Assert.Throws<OverflowException>(() => Huffman.Decode(Stream(1L << 40, new byte[] { 0 }, Entry(0x41, 1, 1),
                                                                         kMarker, new byte[] { 0xFF })));
        }
    }
}
