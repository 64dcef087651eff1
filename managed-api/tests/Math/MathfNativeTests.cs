using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The Mathf members that the engine computes: powers of two, the sRGB curves and gradient noise.
    [TestFixture]
    public class MathfNativeTests
    {
        // value, next, closest, is a power. Worked on the 32-bit pattern: negative values are large unsigned numbers,
        // which wrap to 0, and anything above 2^30 has 2^31 (the smallest int) as its next power.
        public static readonly object[] PowerCases = {
            new object[] { 0, 0, 0, true },
            new object[] { 1, 1, 1, true },
            new object[] { 2, 2, 2, true },
            new object[] { 3, 4, 4, false },
            new object[] { 5, 8, 4, false },
            new object[] { 6, 8, 8, false },
            new object[] { 1000, 1024, 1024, false },
            new object[] { 1 << 30, 1 << 30, 1 << 30, true },
            new object[] { (1 << 30) + 1, int.MinValue, 1 << 30, false },
            new object[] { int.MaxValue, int.MinValue, int.MinValue, false },
            new object[] { int.MinValue, int.MinValue, int.MinValue, true },
            new object[] { -1, 0, 0, false },
            new object[] { -2, 0, 0, false },
            new object[] { -1000, 0, 0, false },
        };

        [TestCaseSource(nameof(PowerCases))]
        public void PowersOfTwo(int value, int next, int closest, bool isPower)
        {
            Assert.AreEqual(next, Mathf.NextPowerOfTwo(value), "next");
            Assert.AreEqual(closest, Mathf.ClosestPowerOfTwo(value), "closest");
            Assert.AreEqual(isPower, Mathf.IsPowerOfTwo(value), "is a power");
        }

        // The thresholds are single-precision, as the curves compare their float argument with them.
        static double Decode(double v)
        {
            return v <= 0.04045F ? v / 12.92 : v < 1 ? Math.Pow((v + 0.055) / 1.055, 2.4) : Math.Pow(v, 2.4);
        }

        static double Encode(double v)
        {
            return v <= 0            ? 0
                   : v <= 0.0031308F ? v * 12.92
                   : v <= 1          ? 1.055 * Math.Pow(v, 0.41666) - 0.055
                                     : Math.Pow(v, 0.41666);
        }

        static readonly float[] GammaCases = { -0.5F, 0F,   0.001F, 0.0031308F, 0.0032F, 0.01F, 0.04045F,
                                               0.05F, 0.2F, 0.5F,   0.999F,     1F,      1.5F,  4F };

        [Test]
        public void GammaCurvesFollowTheSrgbPieces()
        {
            foreach (float v in GammaCases)
            {
                double decoded = Decode(v), encoded = Encode(v);
                Assert.AreEqual(decoded, Mathf.GammaToLinearSpace(v), 2e-6 * Math.Abs(decoded) + 1e-9, "decode " + v);
                Assert.AreEqual(encoded, Mathf.LinearToGammaSpace(v), 2e-6 * Math.Abs(encoded) + 1e-9, "encode " + v);
                if (v > 0F)
                    Assert.AreEqual(v, Mathf.GammaToLinearSpace(Mathf.LinearToGammaSpace(v)), 1e-4 * v,
                                    "round trip " + v);
            }
        }

        // Gradient noise is zero on the lattice, so whole coordinates give the offset of the mapping alone.
        [Test]
        public void PerlinNoiseIsRepeatableSmoothAndNearTheUnitRange()
        {
            double sum = 0, sumOfSquares = 0;
            int count = 0;
            for (float x = -40F; x < 40F; x += 0.37F)
                for (float y = -40F; y < 40F; y += 0.53F)
                {
                    float n = Mathf.PerlinNoise(x, y);
                    Assert.IsTrue(n > -0.15F && n < 1.15F, x + ", " + y + ": " + n);
                    Assert.AreEqual(FloatCases.Bits(n), FloatCases.Bits(Mathf.PerlinNoise(x, y)), "repeatable");
                    Assert.AreEqual(n, Mathf.PerlinNoise(x + 0.001F, y), 0.01, "smooth");
                    sum += n;
                    sumOfSquares += (double)n * n;
                    ++count;
                }
            double mean = sum / count;
            Assert.Greater(Math.Sqrt(sumOfSquares / count - mean * mean), 0.05, "varies");
            int[] lattice = { -7, 0, 3, 12, 1000 };
            foreach (int x in lattice)
                foreach (int y in lattice)
                    Assert.AreEqual(0.69 / 1.483, Mathf.PerlinNoise(x, y), 1e-6, x + ", " + y);
        }
    }
}
