using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Bench
{
    // The UI manager whose frame update is timed.
    public class TimedUIManager : UIManager
    {
        public static long ticks;
        public static int frames;
        static readonly Stopwatch s_Watch = new Stopwatch();

        public override void Update()
        {
            s_Watch.Reset();
            s_Watch.Start();
            base.Update();
            s_Watch.Stop();
            ticks += s_Watch.ElapsedTicks;
            ++frames;
        }
    }

    // The managed half of the UI kit benchmark; the driver runs the frames and the touches between
    // the calls.
    public static class UIKitBench
    {
        public const int kControls = 200;
        static readonly List<Object> s_Made = new List<Object>();
        static Camera[] s_Cameras;
        static Transform[] s_Buttons;
        static Material s_Material;
        static UIScrollingList s_List;
        const float kWindow = 110, kRowHeight = 18, kRowGap = 2;
        static UIListEntry[] s_PlainRows;
        static int s_PlainFirst, s_PlainLast;
        static float s_PlainOffset;
        static Rect3D s_PlainWindow;
        static float s_Position;

        static T Keep<T>(T thing)
            where T : Object
        {
            s_Made.Add(thing);
            return thing;
        }

        static Camera MakeCamera(float x)
        {
            var camera = Keep(new GameObject("Camera " + x, typeof(Camera))).camera;
            camera.transform.position = new Vector3(x, 0, -10);
            camera.orthographic = true;
            camera.orthographicSize = 120;
            return camera;
        }

        static Material Atlas()
        {
            if (s_Material == null)
            {
                var texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
                s_Material = new Material(Shader.Find("Kit/Sprite"));
                s_Material.mainTexture = texture;
            }
            return s_Material;
        }

        static T Control<T>(string name, Vector3 position, float w, float h)
            where T : SpriteControlBase
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.transform.position = position;
            gameObject.active = false;
            var control = (T)gameObject.AddComponent(typeof(T));
            foreach (StateAnimation state in control.States)
                state.frames = new[] { new SpriteFrameRecord { texRect = new Rect(0, 0, 1, 1) } };
            control.width = w;
            control.height = h;
            gameObject.active = true;
            control.SetMaterial(Atlas());
            control.Start();
            return control;
        }

        // A hundred buttons before each of two UI cameras.
        public static void SetUpPointers()
        {
            s_Cameras = new[] { MakeCamera(0), MakeCamera(1000) };
            // Ten columns of 14 x 20 buttons, ten rows deep: the first camera's on the screen's left
            // half, the second's on its right half.
            s_Buttons = new Transform[kControls];
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kControls / 2; ++i)
                    s_Buttons[c * kControls / 2 + i] =
                        Control<UIButton>("Button " + c + " " + i,
                                          new Vector3(c * 1160 - 152 + (i % 10) * 16, 100 - (i / 10) * 22, 0), 14, 20)
                            .transform;
            var managerObject = Keep(new GameObject("UI Manager"));
            managerObject.active = false;
            var manager = (TimedUIManager)managerObject.AddComponent(typeof(TimedUIManager));
            manager.pointerSource = (int)PointerSourceMode.FingersOnly;
            manager.cameraSlots = new[] {
                new UICameraSlot { slotCamera = s_Cameras[0] },
                new UICameraSlot { slotCamera = s_Cameras[1] },
            };
            managerObject.active = true;
            TimedUIManager.ticks = 0;
            TimedUIManager.frames = 0;
        }

        // The fingers' window points (from the top-left corner) and the window's height last: two
        // over the first camera's buttons, two over the second's, one over none.
        public static float[] FingerPoints()
        {
            Camera first = s_Cameras[0], second = s_Cameras[1];
            Vector3[] screen = {
                first.WorldToScreenPoint(s_Buttons[0].position),
                first.WorldToScreenPoint(s_Buttons[45].position),
                second.WorldToScreenPoint(s_Buttons[123].position),
                second.WorldToScreenPoint(s_Buttons[178].position),
                new Vector3(first.pixelWidth / 2, 2, 0),
            };
            float height = first.pixelHeight;
            var points = new float[2 * screen.Length + 1];
            for (int i = 0; i < screen.Length; ++i)
            {
                points[2 * i] = screen[i].x;
                points[2 * i + 1] = height - screen[i].y;
            }
            points[points.Length - 1] = height;
            return points;
        }

        // Nanoseconds of the UI manager's updates since the last call, per update.
        public static double ManagerNanosecondsPerFrame()
        {
            double ns = TimedUIManager.ticks * 1e9 / Stopwatch.Frequency / System.Math.Max(1, TimedUIManager.frames);
            TimedUIManager.ticks = 0;
            TimedUIManager.frames = 0;
            return ns;
        }

        public static int PointerHits()
        {
            int hits = 0;
            for (int i = 0; i < 5; ++i)
                if (UIManager.Instance.PointerHitUI(i))
                    ++hits;
            return hits;
        }

        // The ray casts the manager makes for the driver's fingers: one through the first camera for
        // a finger a control of it holds, one through each camera for the others.
        public static double RaycastNanosecondsPerFrame(float[] points, int firstCameraFingers, int frames)
        {
            RaycastHit hit;
            float height = points[points.Length - 1];
            var watch = Stopwatch.StartNew();
            for (int f = 0; f < frames; ++f)
                for (int i = 0; i < points.Length / 2; ++i)
                {
                    var screen = new Vector3(points[2 * i] + (f & 1), height - points[2 * i + 1], 0);
                    for (int c = 0; c < (i < firstCameraFingers ? 1 : 2); ++c)
                        Physics.Raycast(s_Cameras[c].ScreenPointToRay(screen), out hit, float.PositiveInfinity, -1);
                }
            watch.Stop();
            return watch.ElapsedTicks * 1e9 / Stopwatch.Frequency / frames;
        }

        // Five hundred rows 110 x 18 in a column list whose window shows about six of them, or the
        // same rows under one parent, laid out as the list lays them out and switched off, for a plain
        // loop that does the list's visible work by hand.
        public static void SetUpList(int plain)
        {
            MakeCamera(0);
            var rows = new UIListEntry[500];
            for (int i = 0; i < rows.Length; ++i)
                rows[i] = Control<UIListEntry>("Row " + i, Vector3.zero, 110, 18);
            s_Position = 0;
            if (plain != 0)
            {
                var parent = Keep(new GameObject("Rows")).transform;
                s_PlainRows = rows;
                foreach (UIListEntry row in rows)
                {
                    row.transform.parent = parent;
                    row.SetHidden(true);
                    row.gameObject.SetActiveRecursively(false);
                }
                s_PlainFirst = 0;
                s_PlainLast = -1;
                s_PlainOffset = 0;
                s_PlainWindow = new Rect3D(new Vector3(-60, kWindow / 2, 0), new Vector3(60, kWindow / 2, 0),
                                           new Vector3(-60, -kWindow / 2, 0));
                s_List = null;
                return;
            }
            s_List = UIScrollingList.Create("List", Vector3.zero);
            Keep(s_List.gameObject);
            s_List.axis = (int)ListAxis.Vertical;
            s_List.viewSize = new Vector2(120, kWindow);
            s_List.gap = kRowGap;
            foreach (UIListEntry row in rows)
                s_List.Append(row);
            s_PlainRows = null;
        }

        // One frame's scroll at 60 frames a second, a row and a half a frame; nanoseconds spent.
        public static double ScrollStep()
        {
            var watch = Stopwatch.StartNew();
            const float pixelsPerFrame = 30;
            if (s_List != null)
            {
                s_Position += pixelsPerFrame / s_List.ScrollSpan;
                if (s_Position > 1)
                    s_Position = 0;
                s_List.ScrollPosition = s_Position;
            }
            else
                ScrollPlainRows(pixelsPerFrame);
            watch.Stop();
            return watch.ElapsedTicks * 1e9 / Stopwatch.Frequency;
        }

        // What a list written by hand does to show the same scroll: the rows in the window are placed
        // at the scrolled offset (up a row and a half a frame, back to the start at the end), those
        // that come in are switched on and those that leave off, and the two at the window's edges
        // are cropped to it while the rows between them show whole.
        static void ScrollPlainRows(float pixelsPerFrame)
        {
            const float half = kWindow / 2, pitch = kRowHeight + kRowGap;
            float span = s_PlainRows.Length * pitch - kRowGap - kWindow;
            s_PlainOffset += pixelsPerFrame;
            if (s_PlainOffset > span)
                s_PlainOffset = 0;
            int first = Mathf.Max(0, (int)(s_PlainOffset / pitch));
            int last = Mathf.Min(s_PlainRows.Length - 1, (int)((s_PlainOffset + kWindow) / pitch));
            for (int i = s_PlainFirst; i <= s_PlainLast; ++i)
                if (i < first || i > last)
                {
                    s_PlainRows[i].SetHidden(true);
                    s_PlainRows[i].gameObject.SetActiveRecursively(false);
                }
            for (int i = first; i <= last; ++i)
            {
                UIListEntry row = s_PlainRows[i];
                if (!row.gameObject.active)
                {
                    row.gameObject.SetActiveRecursively(true);
                    row.SetHidden(false);
                }
                float top = half - i * pitch + s_PlainOffset;
                row.transform.localPosition = new Vector3(0, top - kRowHeight / 2, 0);
                if (top > half || top - kRowHeight < -half)
                    row.ClipArea = s_PlainWindow;
                else
                    row.ClipOn = false;
            }
            s_PlainFirst = first;
            s_PlainLast = last;
        }

        public static void Clear()
        {
            foreach (Object thing in s_Made)
                if (thing != null)
                    Object.Destroy(thing);
            s_Made.Clear();
            s_List = null;
            s_PlainRows = null;
        }
    }
}
