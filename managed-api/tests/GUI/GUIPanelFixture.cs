using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // Runs what a test gives it as its OnGUI, over a backdrop: the probe player's camera leaves what
    // earlier frames drew on the screen, so each repaint starts by covering it.
    public class GUIPanel : MonoBehaviour
    {
        public Action draw;
        public Texture backdrop;

        void OnGUI()
        {
            if (backdrop != null)
                VarurIzorov.GUI.DrawTexture(new Rect(0, 0, Screen.width, Screen.height), backdrop);
            if (draw != null)
                draw();
        }
    }

    // A panel whose OnGUI the test gives, on a black screen, with touches through the shell's input
    // entry point and pixels read back from the headless device.
    public abstract class GUIPanelFixture
    {
        protected const float kFrame = 1f / 30f;
        protected const int kBegan = 0, kMoved = 1, kEnded = 3;
        protected static readonly Color kRed = new Color(1, 0, 0, 1), kGreen = new Color(0, 1, 0, 1),
                                        kBlue = new Color(0, 0, 1, 1);

        readonly List<Object> m_Made = new List<Object>();
        protected GUIPanel m_Panel;
        long m_Finger = 1000;
        Vector2 m_Previous;

        protected T Keep<T>(T made)
            where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        protected Texture2D Solid(Color color)
        {
            var texture = Keep(new Texture2D(4, 4, TextureFormat.RGBA32, false));
            var pixels = new Color[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = color;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        [SetUp]
        public void MakePanel()
        {
            var camera = Keep(new GameObject("camera", typeof(Camera)));
            camera.camera.clearFlags = CameraClearFlags.SolidColor;
            camera.camera.backgroundColor = Color.black;
            m_Panel = (GUIPanel)Keep(new GameObject("panel")).AddComponent(typeof(GUIPanel));
            m_Panel.backdrop = Solid(Color.black);
            // The screen reports the read-back surface's size, as the layout and the backdrop need.
            PlayerProbe.SetScreenSize((int)Camera.GetScreenWidth(), (int)Camera.GetScreenHeight());
        }

        [TearDown]
        public void DestroyPanel()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            PlayerProbe.RunFrames(1, kFrame);
        }

        // A new finger for each press; the shell's input counts from the top of the screen as the GUI does.
        protected void Touch(int phase, float x, float y)
        {
            if (phase == kBegan)
            {
                ++m_Finger;
                m_Previous = new Vector2(x, y);
            }
            InputProbe.Touch(m_Finger, phase, x, y, m_Previous.x, m_Previous.y, new long[] { m_Finger });
            m_Previous = new Vector2(x, y);
            PlayerProbe.RunFrames(1, kFrame);
        }

        // The pixel at GUI coordinates (from the top left) of the frame just drawn.
        protected static Color Pixel(float x, float y)
        {
            int width = (int)Camera.GetScreenWidth(), height = (int)Camera.GetScreenHeight();
            var read = new Texture2D(1, 1, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(x, height - 1 - y, 1, 1), 0, 0, false);
            Color c = read.GetPixel(0, 0);
            Object.DestroyImmediate(read);
            Assert.That(x, Is.LessThan(width));
            return c;
        }

        protected static void AssertColor(Color expected, Color actual, string what)
        {
            float d = Mathf.Max(Mathf.Abs(expected.r - actual.r),
                                Mathf.Max(Mathf.Abs(expected.g - actual.g), Mathf.Abs(expected.b - actual.b)));
            Assert.That(d, Is.LessThan(8f / 255f), what + ": " + actual + " where " + expected + " was expected");
        }

        // How many pixels of the row, from x0 up to x1, are lit above the given level.
        protected static int LitPixels(int x0, int x1, float y0, float y1)
        {
            int height = (int)Camera.GetScreenHeight();
            int w = x1 - x0, h = (int)(y1 - y0);
            var read = new Texture2D(w, h, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(x0, height - y1, w, h), 0, 0, false);
            int lit = 0;
            foreach (Color c in read.GetPixels())
                if (c.r > 0.5f)
                    ++lit;
            Object.DestroyImmediate(read);
            return lit;
        }

        protected GUIStyle ButtonStyle()
        {
            var style = new GUIStyle();
            style.normal.background = Solid(kRed);
            style.hover.background = Solid(kGreen);
            style.active.background = Solid(kBlue);
            return style;
        }
    }
}
