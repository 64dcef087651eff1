using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // One player for the whole assembly (the runtime starts once per process), on an empty level,
    // stepped at 50 frames a second.
    [SetUpFixture]
    public class CameraPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(CameraPlayer).Assembly.Location),
                                              "../../managed-api/tests/Cameras/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThan(tolerance),
                        what + ": " + actual + " for " + expected);
        }

        // The screen's pixels as the last render left them, bottom row first.
        public static Color[] ReadScreen()
        {
            int width = (int)Camera.GetScreenWidth(), height = (int)Camera.GetScreenHeight();
            var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
            texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            Color[] pixels = texture.GetPixels();
            Object.DestroyImmediate(texture);
            return pixels;
        }
    }

    // Game objects made by one test, destroyed with the frame that ends it.
    public class SceneFixture
    {
        readonly List<GameObject> made = new List<GameObject>();

        protected GameObject Make(string name, Vector3 position, params System.Type[] components)
        {
            return Keep(new GameObject(name, components), position);
        }

        protected GameObject Keep(GameObject gameObject, Vector3 position)
        {
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        // A camera at the position looking down +z, clearing to black.
        protected Camera MakeCamera(string name, Vector3 position)
        {
            Camera camera = Make(name, position, typeof(Camera)).camera;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            return camera;
        }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (GameObject gameObject in made)
                Object.Destroy(gameObject);
            made.Clear();
            PlayerProbe.RunFrames(1, CameraPlayer.kFrame);
        }
    }
}
