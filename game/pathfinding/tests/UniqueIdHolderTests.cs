using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Guid = Pathfinding.Util.Guid;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class UniqueIdHolderTests
    {
        [Test]
        public void AHolderSharingAnIdentifierTakesANewOne()
        {
            var first = new GameObject("First", typeof(UniqueIdHolder));
            var second = new GameObject("Second", typeof(UniqueIdHolder));
            try
            {
                var a = first.GetComponent<UniqueIdHolder>();
                var b = second.GetComponent<UniqueIdHolder>();
                Assert.AreEqual(33, a.UniqueId.Length, "a holder without an identifier gets one as it wakes");
                Assert.DoesNotThrow(() => Guid.Parse(a.UniqueId));
                b.uniqueId = a.UniqueId;
                string shared = a.UniqueId;
                b.EnsureUniqueId();
                Assert.AreNotEqual(shared, b.UniqueId, "the holder that checks takes a new identifier");
                Assert.AreEqual(shared, a.UniqueId, "the other keeps its own");
                string own = b.UniqueId;
                b.EnsureUniqueId();
                Assert.AreEqual(own, b.UniqueId, "a unique identifier stays");
            }
            finally
            {
                Object.DestroyImmediate(first);
                Object.DestroyImmediate(second);
            }
        }
    }
}
