using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // Paints the left half of whatever the camera draws green after the camera's scene; it may take
    // another painter out of the same walk.
    public class LeftHalfPainter : MonoBehaviour
    {
        public Material material;
        public int calls;
        public LeftHalfPainter destroys;

        void OnRenderObject()
        {
            ++calls;
            if (destroys != null)
                Object.DestroyImmediate(destroys);
            material.SetPass(0);
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Begin(GL.QUADS);
            GL.Vertex3(0, 0, 0);
            GL.Vertex3(0.5f, 0, 0);
            GL.Vertex3(0.5f, 1, 0);
            GL.Vertex3(0, 1, 0);
            GL.End();
            GL.PopMatrix();
        }
    }

    // Counts the cameras about to draw its object's renderer.
    public class WillRenderCounter : MonoBehaviour
    {
        public int calls;

        void OnWillRenderObject() { ++calls; }
    }

    // Scripts with OnRenderObject draw over each camera's scene while they are enabled, whatever
    // object they sit on; a camera rendered with a shader of its own calls none of them.
    [TestFixture]
    public class RenderObjectTests
    {
        const int kSize = 16;
        const string kGreenShader = @"Shader ""Tests/PaintGreen"" {
	Properties { _MainTex (""Base"", 2D) = ""white"" {} }
	SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off }
		SetTexture [_MainTex] { constantColor (0, 1, 0, 1) combine constant } } }
}";

        static void AssertRedOrGreen(bool green, Color32 got, string what)
        {
            Assert.AreEqual(green ? 0 : 255, got.r, 3, what + ": red of " + got);
            Assert.AreEqual(green ? 255 : 0, got.g, 3, what + ": green of " + got);
        }

        [Test]
        public void EnabledScriptsDrawAfterTheSceneOfEachCamera()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            var cameraObject = new GameObject("painted camera");
            var camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.red;
            camera.targetTexture = target;
            var material = new Material(kGreenShader);
            var painters = new GameObject("painters");
            var first = (LeftHalfPainter)painters.AddComponent(typeof(LeftHalfPainter));
            var second = (LeftHalfPainter)painters.AddComponent(typeof(LeftHalfPainter));
            first.material = second.material = material;

            camera.Render();
            Assert.AreEqual(1, first.calls);
            Assert.AreEqual(1, second.calls);
            AssertRedOrGreen(true, RenderingPlayer.PixelOf(target, 3, 8), "the painted half");
            AssertRedOrGreen(false, RenderingPlayer.PixelOf(target, 12, 8), "the scene's half");

            first.enabled = second.enabled = false;
            camera.Render();
            Assert.AreEqual(1, first.calls, "a disabled script draws nothing");
            AssertRedOrGreen(false, RenderingPlayer.PixelOf(target, 3, 8), "the scene alone");

            // Enabled scripts are called in the order they were enabled.
            first.enabled = true;
            second.enabled = true;
            camera.RenderWithShader(material.shader, "");
            Assert.AreEqual(1, first.calls, "a render with a shader of the camera's own calls no script");

            // The first painter takes the second out of the walk it is in, before the second's turn.
            first.destroys = second;
            camera.Render();
            Assert.AreEqual(2, first.calls);
            Assert.IsTrue(second == null, "destroyed");
            Assert.AreEqual(1, second.calls, "taken out of the walk before its turn");
            camera.Render();
            Assert.AreEqual(3, first.calls);
            AssertRedOrGreen(true, RenderingPlayer.PixelOf(target, 3, 8), "painted again");

            Object.DestroyImmediate(painters);
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(cameraObject);
            Object.DestroyImmediate(target);
        }

        // A script hears that its object is about to be drawn only while a camera sees it, also when it
        // was added to an object that already drew.
        [Test]
        public void AScriptHearsItsVisibleRendererIsAboutToBeDrawn()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            var cameraObject = new GameObject("watching camera");
            var camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            camera.targetTexture = target;
            GameObject seen = GameObject.CreatePrimitive(PrimitiveType.Cube);
            seen.transform.position = new Vector3(0, 0, 5);
            GameObject behind = GameObject.CreatePrimitive(PrimitiveType.Cube);
            behind.transform.position = new Vector3(0, 0, -5);
            var unseen = (WillRenderCounter)behind.AddComponent(typeof(WillRenderCounter));
            camera.Render();
            var late = (WillRenderCounter)seen.AddComponent(typeof(WillRenderCounter));
            camera.Render();
            Assert.AreEqual(1, late.calls, "added after the cube first drew, heard at its next draw");
            Assert.AreEqual(0, unseen.calls, "behind the camera");

            foreach (Object made in new Object[] { seen, behind, cameraObject, target })
                Object.DestroyImmediate(made);
        }
    }
}
