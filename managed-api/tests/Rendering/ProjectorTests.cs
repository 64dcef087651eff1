using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // A projector's values as scripts see them: stored as given, without clamping.
    [TestFixture]
    public class ProjectorTests
    {
        [Test]
        public void ValuesReadBackAsStored()
        {
            var go = new GameObject("projector");
            var projector = (Projector)go.AddComponent("Projector");
            Assert.AreEqual(0.1f, projector.nearClipPlane);
            Assert.AreEqual(100.0f, projector.farClipPlane);
            Assert.AreEqual(60.0f, projector.fieldOfView);
            Assert.AreEqual(1.0f, projector.aspectRatio);
            Assert.IsFalse(projector.orthographic);
            Assert.AreEqual(10.0f, projector.orthographicSize);
            Assert.IsNull(projector.material);

            projector.nearClipPlane = -1;
            projector.farClipPlane = 0.001f;
            projector.fieldOfView = 400;
            projector.aspectRatio = 0;
            projector.orthographicAlias = true;
            projector.orthographicSizeAlias = 2.5f;
            projector.ignoreLayers = -1;
            Assert.AreEqual(-1.0f, projector.nearClipPlane);
            Assert.AreEqual(0.001f, projector.farClipPlane);
            Assert.AreEqual(400.0f, projector.fieldOfView);
            Assert.AreEqual(0.0f, projector.aspectRatio);
            Assert.IsTrue(projector.orthographic);
            Assert.AreEqual(2.5f, projector.orthographicSize);
            Assert.AreEqual(-1, projector.ignoreLayers);

            var material = new Material("Shader \"Tests/Shadow\" { SubShader { Pass { Color (0, 0, 0, 1) } } }");
            projector.material = material;
            Assert.AreSame(material, projector.material);
            projector.material = null;
            Assert.IsNull(projector.material);
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(go);
        }
    }
}
