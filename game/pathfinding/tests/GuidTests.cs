using System;
using NUnit.Framework;
using Guid = Pathfinding.Util.Guid;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GuidTests
    {
        [Test]
        public void TextAndBytesRoundTrip()
        {
            var bytes = new byte[16];
            new Random(3).NextBytes(bytes);
            var id = new Guid(bytes);
            Assert.AreEqual(bytes, id.ToByteArray());
            Assert.AreEqual(33, id.ToString().Length);
            Assert.IsTrue(Guid.Parse(id.ToString()) == id);
            Assert.IsTrue(Guid.Parse(id.ToString().ToUpperInvariant()) == id, "upper-case digits parse too");
            var low = new Guid("0000000000000001-0000000000000000");
            Assert.AreEqual(1, low.ToByteArray()[0], "each half is stored least significant byte first");
        }

        [Test]
        public void BadTextFailsWithAFormatError()
        {
            var cases = new[] {
                new { text = new string('a', 31), says = "short" },
                new { text = new string('a', 31) + "-", says = "ends" },
                new { text = "g" + new string('a', 31), says = "'g'" },
            };
            foreach (var c in cases)
                StringAssert.Contains(c.says, Assert.Throws<FormatException>(() => Guid.Parse(c.text)).Message, c.text);
            Assert.DoesNotThrow(() => Guid.Parse(new string('f', 32)));
        }

        [Test]
        public void HashIsTheLowHalfOfTheFirstWord()
        {
            var a = new Guid("00000000000000ff-0000000000000001");
            var b = new Guid("00000000000000ff-0000000000000002");
            Assert.AreEqual(a.GetHashCode(), b.GetHashCode());
            Assert.AreEqual(255, a.GetHashCode());
            Assert.IsFalse(a == b);
            Assert.IsFalse(a.Equals("00000000000000ff-0000000000000001"));
        }
    }
}
