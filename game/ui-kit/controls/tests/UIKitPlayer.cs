using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    // One player for the assembly on the kit's test level: an orthographic UI camera of one world
    // unit a pixel (320 x 240, the origin at the screen's centre), the UI manager and the atlas's
    // frames, stepped at 50 frames a second on the simulated clock.
    [SetUpFixture]
    public class UIKitPlayer
    {
        public const float kFrame = 0.02f;
        public const int kUILayer = 11;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(UIKitPlayer).Assembly.Location),
                                              "../../game/ui-kit/controls/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
            Finger.View = UICamera;
            Finger.FrameSeconds = kFrame;
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }

        public static UIManager Manager
        {
            get {
                return UIManager.Instance;
            }
        }
        public static Camera UICamera
        {
            get {
                return GameObject.Find("UI Camera").camera;
            }
        }

        // The atlas cell's frame, from the sprite the packer gave every cell as a state.
        public static SpriteFrameRecord Cell(string name)
        {
            var frames = (StateSprite)GameObject.Find("UI Atlas Frames").GetComponent(typeof(StateSprite));
            foreach (StateAnimation state in frames.states)
                if (state.name == name)
                    return state.frames[0];
            Assert.Fail("the atlas has a cell " + name);
            return null;
        }

        public static Material Atlas
        {
            get {
                return UIManager.Instance.fallbackFontMaterial;
            }
        }

        public static List<string> TakeErrors()
        {
            var errors = new List<string>();
            foreach (string entry in PlayerProbe.TakeLog())
                if (entry.StartsWith((int)LogType.Error + "|") || entry.StartsWith((int)LogType.Exception + "|"))
                    errors.Add(entry);
            return errors;
        }

        public static Color32 PixelAt(Vector3 world)
        {
            Camera camera = UICamera;
            camera.Render();
            int width = (int)Camera.GetScreenWidth(), height = (int)Camera.GetScreenHeight();
            var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
            texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            Color32[] pixels = texture.GetPixels32();
            Object.DestroyImmediate(texture);
            Vector3 screen = camera.WorldToScreenPoint(world);
            return pixels[(int)screen.y * width + (int)screen.x];
        }
    }

    // Objects made by one test, destroyed with the frame that ends it; a test ends with no error
    // logged.
    public class UIKitFixture
    {
        readonly List<Object> made = new List<Object>();

        protected T Keep<T>(T thing)
            where T : Object
        {
            made.Add(thing);
            return thing;
        }

        // A button of the atlas's four state cells, 40 x 20 world units, on the UI layer, with the
        // overlay sprites given.
        protected UIButton MakeButton(string name, Vector3 position, params SpriteRoot[] overlays)
        {
            return MakeButton<UIButton>(name, position, overlays);
        }

        protected T MakeButton<T>(string name, Vector3 position, params SpriteRoot[] overlays)
            where T : UIButton
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = position;
            gameObject.active = false;
            var button = (T)gameObject.AddComponent(typeof(T));
            button.overlaySprites = overlays;
            string[] cells = { "idle", "hover", "pressed", "inactive" };
            for (int i = 0; i < 4; ++i)
                button.states[i].frames = new[] { UIKitPlayer.Cell(cells[i]) };
            button.width = 40;
            button.height = 20;
            gameObject.active = true;
            button.SetMaterial(UIKitPlayer.Atlas);
            button.Start();
            return button;
        }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (Object thing in made)
                if (thing != null)
                    Object.Destroy(thing);
            made.Clear();
            UIKitPlayer.Run(2);
            List<string> errors = UIKitPlayer.TakeErrors();
            Assert.IsEmpty(errors, string.Join("\n", errors.ToArray()));
        }
    }
}
