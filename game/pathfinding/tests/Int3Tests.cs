using System;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class Int3Tests
    {
        [Test]
        public void WorldPositionsRoundToThousandthsHalfToEven()
        {
            var random = new System.Random(7);
            for (int i = 0; i < 2000; i++)
            {
                // Half-thousandths are the ties; the rest are arbitrary.
                float f = i % 2 == 0 ? (random.Next(-200000, 200000) + 0.5f) / 1000f
                                     : (float)(random.NextDouble() * 400 - 200);
                var p = new Int3(new Vector3(f, -f, 0f));
                Assert.AreEqual((int)Math.Round((double)f * 1000.0, MidpointRounding.ToEven), p.x, "x of " + f);
                Assert.AreEqual((int)Math.Round(-(double)f * 1000.0, MidpointRounding.ToEven), p.y, "y of " + f);
            }
            Assert.AreEqual(new Int3(1500, -250, 0), (Int3) new Vector3(1.5f, -0.25f, 0f));
            Assert.AreEqual(new Int3(2, 2, 0), new Int3(3, 5, 1) * 0.5f, "1.5 to 2, 2.5 to 2, 0.5 to 0");
        }

        [Test]
        public void IntegerPositionsConvertBackToWorldUnits()
        {
            var v = (Vector3) new Int3(1000, -500, 1);
            Assert.AreEqual(1f, v.x);
            Assert.AreEqual(-0.5f, v.y);
            Assert.AreEqual(0.001f, v.z, 1e-9f);
        }

        [Test]
        public void MeasuresAndIdentity()
        {
            var p = new Int3(4, 5, 6);
            Assert.AreEqual(new[] { 4, 5, 6, 6, 6 }, new[] { p[0], p[1], p[2], p[3], p[-1] },
                            "the indexer gives z past 1");
            Assert.AreEqual(30, new Int3(1, 1, 1).GetHashCode());
            Assert.AreEqual(0, new Int3(0, 0, 0).GetHashCode());
            Assert.AreEqual(new Int3(600, 0, 800), new Int3(3000, 0, 4000).ScaleToLength(1000));
            Assert.AreEqual(new Int3(0, 0, 0), new Int3(0, 0, 0).ScaleToLength(1000));
            Assert.AreEqual(5000, new Int3(3000, 0, 4000).RoundedLength);
            Assert.AreEqual(2.5e9f, new Int3(50000, 0, 0).SquaredLength);
            Assert.AreEqual(unchecked(50000 * 50000), new Int3(50000, 0, 0).SquaredLengthInt, "the integer form wraps");
            Assert.IsFalse(p.Equals(null));
            Assert.IsTrue(new Int3(1, 2, 3).Equals((object) new Int3(1, 2, 3)));
            Assert.Throws<InvalidCastException>(() => p.Equals("text"));
        }
    }
}
