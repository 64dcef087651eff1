using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The engine's generator against a model written from its description: the seed expanded into
    // four words, one xorshift step per draw, 23 bits of a draw scaled by the float 0x34000001.
    [TestFixture]
    public class RandomTests
    {
        sealed class Model
        {
            public uint x, y, z, w;

            public Model(int seed)
            {
                uint s = unchecked((uint)seed);
                x = s;
                y = unchecked(s * 1812433253u + 1u);
                z = unchecked(s * 88293849u + 1812433254u);
                w = unchecked(s * 1790253981u + 1900727103u);
            }

            public uint Next()
            {
                uint t = x ^ (x << 11);
                x = y;
                y = z;
                z = w;
                w = w ^ (w >> 19) ^ t ^ (t >> 8);
                return w;
            }

            public float Fraction() { return (float)((float)(Next() & 0x7FFFFFu) * FloatCases.FromBits(0x34000001)); }

            public float Range(float min, float max)
            {
                float t = Fraction();
                return (float)((float)(t * min) + (float)((float)(1f - t) * max));
            }
        }

        // The first seed from 0 whose first draw has these low 23 bits.
        static int SeedWhoseFirstDrawEndsIn(uint lowBits)
        {
            for (int seed = 0;; ++seed)
                if ((new Model(seed).Next() & 0x7FFFFFu) == lowBits)
                    return seed;
        }

        static int SeedAfter(int seed, int draws)
        {
            var model = new Model(seed);
            for (int i = 0; i < draws; ++i)
                model.Next();
            return unchecked((int)model.x);
        }

        [Test]
        public void TheSeedReadsBackOnlyUntilTheFirstDraw()
        {
            Random.seed = 42;
            Assert.AreEqual(42, Random.seed);
            float unused = Random.value;
            Assert.AreNotEqual(42, Random.seed);
            Assert.AreEqual(SeedAfter(42, 1), Random.seed, "the first state word after one step");
        }

        [TestCase(0)]
        [TestCase(42)]
        [TestCase(-7)]
        [TestCase(int.MaxValue)]
        public void DrawsFollowTheGeneratorBitForBit(int seed)
        {
            var model = new Model(seed);
            Random.seed = seed;
            for (int i = 0; i < 64; ++i)
            {
                Assert.AreEqual(FloatCases.Bits(model.Fraction()), FloatCases.Bits(Random.value), "value, draw " + i);
                Assert.AreEqual(FloatCases.Bits(model.Range(-3.5f, 8f)), FloatCases.Bits(Random.Range(-3.5f, 8f)),
                                "Range, draw " + i);
            }
        }

        [Test]
        public void TheUnitFractionReachesBothEnds()
        {
            int highest = SeedWhoseFirstDrawEndsIn(0x7FFFFFu);
            int lowest = SeedWhoseFirstDrawEndsIn(0u);
            Random.seed = highest;
            Assert.AreEqual(1f, Random.value);
            Random.seed = lowest;
            Assert.AreEqual(0f, Random.value);
            // A fraction of 1 gives min, one of 0 gives max.
            Random.seed = highest;
            Assert.AreEqual(0f, Random.Range(0f, 1f));
            Random.seed = lowest;
            Assert.AreEqual(1f, Random.Range(0f, 1f));
        }

        [TestCase(5, 5, 5, 5)]
        [TestCase(0, 1, 0, 0)]
        [TestCase(0, 2, 0, 1)]
        [TestCase(10, 0, 1, 10)] // the far end is left out either way round
        [TestCase(5, 2, 3, 5)]
        [TestCase(-3, 3, -3, 2)]
        [TestCase(int.MinValue, int.MaxValue, int.MinValue, int.MaxValue - 1)]
        [TestCase(int.MaxValue, int.MinValue, int.MinValue + 1, int.MaxValue)]
        public void IntegerRangesLeaveOutTheFarEnd(int min, int max, int lowest, int highest)
        {
            const int kDraws = 200;
            var model = new Model(99);
            Random.seed = 99;
            int seenLow = int.MaxValue, seenHigh = int.MinValue;
            for (int i = 0; i < kDraws; ++i)
            {
                int drawn = Random.Range(min, max);
                Assert.That(drawn, Is.InRange(lowest, highest));
                if (min != max)
                {
                    uint distance = unchecked(min < max ? (uint)max - (uint)min : (uint)min - (uint)max);
                    uint step = model.Next() % distance;
                    Assert.AreEqual(unchecked(min < max ? (int)((uint)min + step) : (int)((uint)min - step)), drawn);
                }
                seenLow = Math.Min(seenLow, drawn);
                seenHigh = Math.Max(seenHigh, drawn);
            }
            if (highest - (long)lowest < kDraws / 4)
                Assert.AreEqual(new[] { lowest, highest }, new[] { seenLow, seenHigh }, "every value occurs");
            if (min == max)
                Assert.AreEqual(99, Random.seed, "an empty range draws nothing");
        }

        [Test]
        public void TheOlderNamesDrawAsRangeDoes()
        {
            Random.seed = 5;
            float f = Random.Range(-1f, 1f);
            int i = Random.Range(0, 1000);
            Random.seed = 5;
            Assert.AreEqual(f, Random.RandomRange(-1f, 1f));
            Assert.AreEqual(i, Random.RandomRange(0, 1000));
        }

        [Test]
        public void PointsOnTheSphereTakeTheHeightFromTheFirstDraw()
        {
            for (int seed = 1; seed <= 50; ++seed)
            {
                var model = new Model(seed);
                float height = model.Range(-1f, 1f);
                Random.seed = seed;
                Vector3 p = Random.onUnitSphere;
                Assert.AreEqual(FloatCases.Bits(height), FloatCases.Bits(p.z), "z, seed " + seed);
                Assert.AreEqual(1f, p.magnitude, 1e-6f);
                Assert.AreEqual(SeedAfter(seed, 2), Random.seed, "two draws");
            }
        }

        [Test]
        public void PointsInsideTheSphereAreScaledByTheCubeRootOfAThirdDraw()
        {
            for (int seed = 1; seed <= 50; ++seed)
            {
                Random.seed = seed;
                Vector3 direction = Random.onUnitSphere;
                var model = new Model(seed);
                model.Next();
                model.Next();
                float scale = (float)Math.Pow(model.Fraction(), 1.0 / 3.0);
                Random.seed = seed;
                Vector3 p = Random.insideUnitSphere;
                Assert.AreEqual(SeedAfter(seed, 3), Random.seed, "three draws");
                Assert.AreEqual(scale, p.magnitude, 1e-5f, "seed " + seed);
                Assert.That(Vector3.Distance(direction * scale, p), Is.LessThan(1e-5f));
            }
        }

        [Test]
        public void PointsInsideTheCircleTakeTheAngleFirst()
        {
            for (int seed = 1; seed <= 50; ++seed)
            {
                var model = new Model(seed);
                double angle = model.Range(0f, 2f * Mathf.PI);
                double radius = Math.Sqrt(model.Range(0f, 1f));
                Random.seed = seed;
                Vector2 p = Random.insideUnitCircle;
                Assert.AreEqual(SeedAfter(seed, 2), Random.seed, "two draws");
                Assert.AreEqual(Math.Cos(angle) * radius, p.x, 1e-5, "x, seed " + seed);
                Assert.AreEqual(Math.Sin(angle) * radius, p.y, 1e-5, "y, seed " + seed);
            }
        }

        [Test]
        public void RotationsAreUnitWithANonNegativeW()
        {
            for (int seed = 1; seed <= 200; ++seed)
            {
                var model = new Model(seed);
                var raw =
                    new Vector4(model.Range(-1f, 1f), model.Range(-1f, 1f), model.Range(-1f, 1f), model.Range(-1f, 1f));
                Vector4 expected = raw.normalized * (raw.w < 0f ? -1f : 1f);
                Random.seed = seed;
                Quaternion q = Random.rotation;
                Assert.AreEqual(SeedAfter(seed, 4), Random.seed, "four draws");
                Assert.That(q.w, Is.GreaterThanOrEqualTo(0f));
                Assert.That(Vector4.Distance(expected, new Vector4(q.x, q.y, q.z, q.w)), Is.LessThan(1e-5f),
                            "seed " + seed);
            }
        }
    }
}
