using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // One player for the whole assembly (the runtime starts once per process) on an empty level,
    // stepped at 50 frames a second on the simulated clock; its resources are the test fonts and
    // the kit's sprite shader.
    [SetUpFixture]
    public class SpriteKitPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(SpriteKitPlayer).Assembly.Location),
                                              "../../game/ui-kit/sprites/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }

        public static TextAsset Font(string name)
        {
            var asset = (TextAsset)Resources.Load("fonts/" + name, typeof(TextAsset));
            Assert.IsNotNull(asset, "the test font " + name);
            return asset;
        }

        // The errors logged since the last call.
        public static List<string> TakeErrors()
        {
            var errors = new List<string>();
            foreach (string entry in PlayerProbe.TakeLog())
                if (entry.StartsWith((int)LogType.Error + "|"))
                    errors.Add(entry);
            return errors;
        }

        // The screen's pixels as the last render left them, bottom row first.
        public static Color32[] ReadScreen(out int width, out int height)
        {
            width = (int)Camera.GetScreenWidth();
            height = (int)Camera.GetScreenHeight();
            var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
            texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            Color32[] pixels = texture.GetPixels32();
            Object.DestroyImmediate(texture);
            return pixels;
        }
    }

    // Game objects made by one test, destroyed with the frame that ends it.
    public class KitFixture
    {
        readonly List<Object> made = new List<Object>();

        protected GameObject Make(string name, Vector3 position, params System.Type[] components)
        {
            var gameObject = new GameObject(name, components);
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        protected T Keep<T>(T thing)
            where T : Object
        {
            made.Add(thing);
            return thing;
        }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (Object thing in made)
                Object.Destroy(thing);
            made.Clear();
            SpriteKitPlayer.Run(1);
            SpriteKitPlayer.TakeErrors();
        }
    }
}
