using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // A level-of-detail group's size, reference point and levels as scripts see them.
    [TestFixture]
    public class LODGroupTests
    {
        [Test]
        public void SizeAndReferencePointReadBackAsStored()
        {
            var go = new GameObject("group");
            var group = (LODGroup)go.AddComponent("LODGroup");
            Assert.AreEqual(1.0f, group.size);
            Assert.AreEqual(Vector3.zero, group.localReferencePoint);
            Assert.AreEqual(3, group.lodCount, "a new group has three levels");
            group.size = 2.5f;
            group.localReferencePoint = new Vector3(1, 2, 3);
            Assert.AreEqual(2.5f, group.size);
            Assert.AreEqual(new Vector3(1, 2, 3), group.localReferencePoint);
            Object.DestroyImmediate(go);
        }
    }
}
