using System;
using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Bench
{
    // The same work as a kit position tween, written plainly in one behaviour: per object the
    // quadratic in-out easing of three components, the local position write and the position notice
    // broadcast to the object and its children.
    public class PlainTweenLoop : MonoBehaviour
    {
        public Transform[] subjects;
        public Vector3[] starts;
        public Vector3[] deltas;
        public float duration;
        float elapsed;
        float lastTime;

        void Start() { lastTime = Time.realtimeSinceStartup; }

        static float QuadraticInOut(float t, float b, float c, float d)
        {
            float h = t / (d / 2);
            if (h < 1)
                return c / 2 * h * h + b;
            h -= 1;
            return -c / 2 * (h * (h - 2) - 1) + b;
        }

        void Update()
        {
            float now = Time.realtimeSinceStartup;
            elapsed += now - lastTime;
            lastTime = now;
            for (int i = 0; i < subjects.Length; ++i)
            {
                Vector3 s = starts[i], c = deltas[i];
                subjects[i].localPosition = new Vector3(QuadraticInOut(elapsed, s.x, c.x, duration),
                                                        QuadraticInOut(elapsed, s.y, c.y, duration),
                                                        QuadraticInOut(elapsed, s.z, c.z, duration));
                subjects[i].BroadcastMessage(KitTranslation.PositionNotice, SendMessageOptions.DontRequireReceiver);
            }
        }
    }

    // The managed half of the sprite kit benchmark; the driver runs the frames between the calls.
    public static class SpriteKitBench
    {
        const float kLongPass = 1e6f;
        static readonly List<GameObject> s_Made = new List<GameObject>();

        static GameObject Make(int i)
        {
            var gameObject = new GameObject("Bench " + i);
            s_Made.Add(gameObject);
            return gameObject;
        }

        static Vector3 Goal(int i) { return new Vector3(i % 100, 10f, i / 100); }

        // Position tweens that last the whole measurement, run by the kit's pump.
        public static void AddAnimations(int count)
        {
            KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.QuadraticInOut);
            for (int i = 0; i < count; ++i)
                KitTranslation.Launch(Make(i), KitAnimation.ANIM_MODE.To, Goal(i), easing, kLongPass, 0, null, null);
        }

        public static void AddPlainLoop(int count)
        {
            var loop = (PlainTweenLoop)Make(-1).AddComponent(typeof(PlainTweenLoop));
            loop.subjects = new Transform[count];
            loop.starts = new Vector3[count];
            loop.deltas = new Vector3[count];
            loop.duration = kLongPass;
            for (int i = 0; i < count; ++i)
            {
                loop.subjects[i] = Make(i).transform;
                loop.deltas[i] = Goal(i);
            }
        }

        public static int RunningAnimations() { return KitAnimationPump.Instance.AnimationCount; }

        public static long AllocatedBytes() { return GC.GetAllocatedBytesForCurrentThread(); }

        // 1,000 sprites of 4 x 4 pixels on a 256 x 256 screen, either each with a mesh of its own or
        // all in one batcher; every frame a tenth of them move and take a new tint.
        const int kSprites = 1000;
        const int kScreen = 256;
        static Camera s_Camera;
        static Material s_Material;
        static StateSprite[] s_Sprites;
        static Texture2D s_Sync;
        static int s_Frame;

        static Vector3 Place(int i, int frame)
        {
            return new Vector3((i % 40) * 6 - 120 + (frame % 3), (i / 40) * 6 - 75, 0);
        }

        public static void AddSprites(int batched)
        {
            if (s_Camera == null)
            {
                var eye = new GameObject("Bench camera", typeof(Camera));
                eye.transform.position = new Vector3(0, 0, -10);
                s_Camera = eye.camera;
                s_Camera.orthographic = true;
                s_Camera.orthographicSize = kScreen / 2;
                s_Camera.nearClipPlane = 0.1f;
                s_Camera.farClipPlane = 100;
                s_Camera.clearFlags = CameraClearFlags.SolidColor;
                s_Camera.backgroundColor = Color.black;
                var texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
                var pixels = new Color[16];
                for (int i = 0; i < 16; ++i)
                    pixels[i] = Color.white;
                texture.SetPixels(pixels);
                texture.Apply();
                s_Material = new Material(Shader.Find("Kit/Sprite"));
                s_Material.mainTexture = texture;
                s_Sync = new Texture2D(1, 1, TextureFormat.ARGB32, false);
            }
            if (batched < 0)
                return;
            SpriteBatcher batcher = null;
            if (batched != 0)
            {
                GameObject host = Make(-1);
                ((Renderer)host.AddComponent("SkinnedMeshRenderer")).sharedMaterial = s_Material;
                batcher = (SpriteBatcher)host.AddComponent(typeof(SpriteBatcher));
                batcher.growBy = kSprites;
            }
            s_Sprites = new StateSprite[kSprites];
            for (int i = 0; i < kSprites; ++i)
            {
                GameObject gameObject = Make(i);
                gameObject.transform.position = Place(i, 0);
                var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
                if (batcher != null)
                    sprite.SetBatched(true);
                else
                    sprite.SetMaterial(s_Material);
                sprite.width = 4;
                sprite.height = 4;
                sprite.ViewCamera = s_Camera;
                if (batcher != null)
                    batcher.EnrolSprite(sprite);
                else
                    sprite.Resize(4, 4);
                s_Sprites[i] = sprite;
            }
        }

        // A tenth of the sprites move and take a new tint.
        public static void Animate()
        {
            ++s_Frame;
            var tint = new Color((s_Frame % 5) / 4f, 1, 1, 1);
            for (int i = s_Frame % 10; i < kSprites; i += 10)
            {
                s_Sprites[i].transform.position = Place(i, s_Frame);
                s_Sprites[i].SetTint(tint);
            }
        }

        // Draws the screen and reads one pixel back, so the frame includes the device's work.
        public static void Render()
        {
            s_Camera.Render();
            s_Sync.ReadPixels(new Rect(kScreen / 2, kScreen / 2, 1, 1), 0, 0, false);
        }

        // Two labels of 200 characters in words that wrap inside 120 units, with colour tags, set in
        // turn: through a SpriteText and through a TextMesh (which neither wraps nor reads tags), both
        // in DejaVu Sans at 16 pixels, baked as a bitmap font and as the built-in font.
        static SpriteText s_Label;
        static TextMesh s_Sign;
        static string[] s_Texts;

        static string Label(int variant)
        {
            string[] words = { "the", "lamp", "turns,", "tide", "runs", "in", "and", "boats", "are", "home." };
            var text = new System.Text.StringBuilder();
            for (int i = 0; text.Length < 200; ++i)
            {
                if (i % 8 == 3)
                    text.Append(i % 16 == 3 ? "[#FFD040]" : "[#FFFFFF]");
                text.Append(words[(i + variant) % words.Length]).Append(' ');
            }
            return text.ToString(0, 200);
        }

        public static void PrepareTexts()
        {
            AddSprites(-1);
            s_Texts = new[] { Label(0), Label(1) };
            GameObject labelObject = Make(-2);
            labelObject.active = false;
            labelObject.AddComponent(typeof(MeshFilter));
            ((Renderer)labelObject.AddComponent("MeshRenderer")).sharedMaterial =
                (Material)Resources.Load("fonts/sans material", typeof(Material));
            s_Label = (SpriteText)labelObject.AddComponent(typeof(SpriteText));
            s_Label.fontAsset = (TextAsset)Resources.Load("fonts/sans", typeof(TextAsset));
            s_Label.fontLanguageMode = SpriteText.FontLanguageMode.None;
            s_Label.characterSize = 16;
            s_Label.maxWidth = 120;
            s_Label.renderCamera = s_Camera;
            labelObject.active = true;
            s_Label.Text = s_Texts[1];
            var signObject = new GameObject("Sign", typeof(TextMesh));
            s_Made.Add(signObject);
            s_Sign = (TextMesh)signObject.GetComponent(typeof(TextMesh));
            s_Sign.font = (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
            s_Sign.text = s_Texts[1];
        }

        public static int LabelQuads() { return s_Label.GetComponent<MeshFilter>().sharedMesh.vertexCount / 4; }

        public static long SetLabels(int count)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                s_Label.Text = s_Texts[i & 1];
            watch.Stop();
            return watch.Elapsed.Ticks * 100;
        }

        public static long SetSigns(int count)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                s_Sign.text = s_Texts[i & 1];
            watch.Stop();
            return watch.Elapsed.Ticks * 100;
        }

        // A shop row's caption set up as a new label, against a plain mesh of its glyphs.
        static LabelSetUps s_SetUps;

        public static int PrepareSetUps()
        {
            AddSprites(-1);
            s_SetUps = new LabelSetUps((TextAsset)Resources.Load("fonts/sans", typeof(TextAsset)),
                                       (Material)Resources.Load("fonts/sans material", typeof(Material)), s_Camera,
                                       "Titan's Blade +3");
            return s_SetUps.Quads;
        }

        public static long SetUpLabels(int count) { return s_SetUps.Labels(count); }
        public static long SetUpGlyphMeshes(int count) { return s_SetUps.GlyphMeshes(count); }
        public static void ClearSetUps() { s_SetUps.Clear(); }
        public static int NurseryCollections() { return GC.CollectionCount(0); }

        public static void Clear()
        {
            KitAnimationPump.Instance.ClearAll(0);
            foreach (GameObject gameObject in s_Made)
                Object.Destroy(gameObject);
            s_Made.Clear();
        }
    }
}
