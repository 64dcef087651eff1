using System;
using System.Text;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class PayloadHashTests
    {
        static object[] Vectors
        {
            get {
                return new object[] {
                    new object[] { new byte[0], unchecked((int)0xA6F0079E) },
                    new object[] { Encoding.ASCII.GetBytes("abc"), unchecked((int)0xFDEDA503) },
                    new object[] { new byte[] { 0x00 }, unchecked((int)0x905B8EE3) },
                    new object[] { new byte[] { 0xFF }, 0x0C48CA12 },
                };
            }
        }

        [TestCaseSource("Vectors")]
        public void MatchesKnownVectors(byte[] data, int expected)
        {
            Assert.AreEqual(expected, PayloadHash.Compute(data, data.Length));
        }

        [Test]
        public void KnownVectorsInDecimalAreSigned()
        {
            Assert.AreEqual(-1494218850, PayloadHash.Compute(new byte[0], 0));
            Assert.AreEqual(-34757373, PayloadHash.Compute(Encoding.ASCII.GetBytes("abc"), 3));
            Assert.AreEqual(-1873047837, PayloadHash.Compute(new byte[1], 1));
            Assert.AreEqual(206096914, PayloadHash.Compute(new byte[] { 0xFF }, 1));
        }

        // Standard FNV-1a vectors, carried through a reference mix written with unsigned arithmetic
        // and explicit sign filling.
        [TestCase("", 0x811C9DC5u)]
        [TestCase("a", 0xE40C292Cu)]
        [TestCase("foobar", 0xBF9CF968u)]
        public void FirstStepsAreStandardFnv1a(string text, uint fnv1a)
        {
            byte[] data = Encoding.ASCII.GetBytes(text);
            Assert.AreEqual(unchecked((int)ReferenceMix(fnv1a)), PayloadHash.Compute(data, data.Length));
        }

        static uint ReferenceMix(uint h)
        {
            unchecked
            {
                h += h << 13;
                h ^= ArithmeticShiftRight(h, 7);
                h += h << 3;
                h ^= ArithmeticShiftRight(h, 17);
                h += h << 5;
                return h;
            }
        }

        static uint ArithmeticShiftRight(uint value, int count)
        {
            uint shifted = value >> count;
            if ((value & 0x80000000u) != 0)
                shifted |= ~(0xFFFFFFFFu >> count);
            return shifted;
        }

        [Test]
        public void ShorterLengthHashesThePrefixOnly()
        {
            byte[] data = Encoding.ASCII.GetBytes("abcdef");
            Assert.AreEqual(PayloadHash.Compute(Encoding.ASCII.GetBytes("abc"), 3), PayloadHash.Compute(data, 3));
        }

        [TestCase(0)]
        [TestCase(-5)]
        public void NoBytesGiveTheMixedBasis(int length)
        {
            Assert.AreEqual(unchecked((int)0xA6F0079E), PayloadHash.Compute(new byte[] { 1, 2, 3 }, length));
        }

        [Test]
        public void LengthPastTheArrayRaises()
        {
            Assert.Throws<IndexOutOfRangeException>(() => PayloadHash.Compute(new byte[3], 4));
        }
    }
}
