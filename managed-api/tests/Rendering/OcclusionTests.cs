using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // Occlusion areas and portals as scripts see them: an area's box as stored, a portal's state on
    // a level without occlusion data kept by the portal alone.
    [TestFixture]
    public class OcclusionTests
    {
        [Test]
        public void AreasKeepTheirBox()
        {
            var go = new GameObject("area");
            var area = (OcclusionArea)go.AddComponent("OcclusionArea");
            Assert.AreEqual(new Vector3(1, 1, 1), area.size);
            Assert.AreEqual(Vector3.zero, area.center);
            area.size = new Vector3(4, 5, 6);
            area.center = new Vector3(-1, 0, 2);
            Assert.AreEqual(new Vector3(4, 5, 6), area.size);
            Assert.AreEqual(new Vector3(-1, 0, 2), area.center);
            Object.DestroyImmediate(go);
        }

        [Test]
        public void PortalsOpenAndClose()
        {
            var go = new GameObject("door");
            var portal = (OcclusionPortal)go.AddComponent("OcclusionPortal");
            Assert.IsTrue(portal.open);
            RenderingPlayer.ForgetLog();
            portal.open = false;
            Assert.IsFalse(portal.open);
            Assert.IsFalse(RenderingPlayer.Logged("Invalid portal index"));
            Object.DestroyImmediate(go);
        }
    }
}
