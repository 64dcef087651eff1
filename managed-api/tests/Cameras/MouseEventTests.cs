using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // Writes down every pointer message its object hears.
    public class MouseJournal : MonoBehaviour
    {
        public static readonly List<string> Heard = new List<string>();

        void Note(string message) { Heard.Add(name + "." + message); }
        void OnMouseEnter() { Note("OnMouseEnter"); }
        void OnMouseOver() { Note("OnMouseOver"); }
        void OnMouseExit() { Note("OnMouseExit"); }
        void OnMouseDown() { Note("OnMouseDown"); }
        void OnMouseDrag() { Note("OnMouseDrag"); }
        void OnMouseUp() { Note("OnMouseUp"); }
        void OnMouseClick() { Note("OnMouseClick"); }
    }

    // A finger played through the shell's input, frame by frame, over two cubes the camera sees and
    // one on the layer that pointer rays ignore; the frames' messages come from real ray casts.
    [TestFixture]
    public class MouseEventTests : SceneFixture
    {
        const int kBegan = 0, kMoved = 1, kEnded = 3;

        Camera camera;
        Vector3 previous;

        GameObject Cube(string name, Vector3 position, int layer)
        {
            GameObject cube = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), position);
            cube.name = name;
            cube.layer = layer;
            cube.AddComponent(typeof(MouseJournal));
            return cube;
        }

        void Touch(int phase, Vector3 world)
        {
            // The shell's y runs down its window.
            float height = Camera.GetScreenHeight();
            Vector3 screen = camera.WorldToScreenPoint(world);
            InputProbe.Touch(1, phase, screen.x, height - screen.y, previous.x, height - previous.y, new long[] { 1 });
            previous = screen;
        }

        [Test]
        public void PressReleaseAndHoverSequences()
        {
            camera = MakeCamera("Camera", new Vector3(0, 0, -10));
            Vector3 a = new Vector3(-2, 0, 0), b = new Vector3(2, 0, 0), ignored = new Vector3(0, 2.5f, 0);
            Cube("A", a, 0);
            Cube("B", b, 0);
            Cube("C", ignored, 2);
            PlayerProbe.RunFrames(2, CameraPlayer.kFrame);
            MouseJournal.Heard.Clear();

            var frames = new[] {
                new { what = "press on A", phase = kBegan, at = a,
                      heard = new[] { "A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseOver" } },
                new { what = "hold on A", phase = -1, at = a, heard = new[] { "A.OnMouseDrag", "A.OnMouseOver" } },
                new { what = "drag to B", phase = kMoved, at = b,
                      heard = new[] { "A.OnMouseDrag", "A.OnMouseExit", "B.OnMouseEnter", "B.OnMouseOver" } },
                new { what = "release on B", phase = kEnded, at = b, heard = new[] { "A.OnMouseUp", "B.OnMouseOver" } },
                new { what = "rest on B", phase = -1, at = b, heard = new[] { "B.OnMouseOver" } },
                new { what = "press on B", phase = kBegan, at = b, heard = new[] { "B.OnMouseDown", "B.OnMouseOver" } },
                new { what = "release on B", phase = kEnded, at = b,
                      heard = new[] { "B.OnMouseClick", "B.OnMouseUp", "B.OnMouseOver" } },
                new { what = "press on the ignored layer", phase = kBegan, at = ignored,
                      heard = new[] { "B.OnMouseExit" } },
                new { what = "release there", phase = kEnded, at = ignored, heard = new string[0] },
                new { what = "press on A again", phase = kBegan, at = a,
                      heard = new[] { "A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseOver" } },
                new { what = "release off the cubes", phase = kEnded, at = new Vector3(0, -3, 0),
                      heard = new[] { "A.OnMouseUp", "A.OnMouseExit" } },
            };
            foreach (var frame in frames)
            {
                if (frame.phase >= 0)
                    Touch(frame.phase, frame.at);
                PlayerProbe.RunFrames(1, CameraPlayer.kFrame);
                CollectionAssert.AreEqual(frame.heard, MouseJournal.Heard,
                                          frame.what + ": " + string.Join(", ", MouseJournal.Heard.ToArray()));
                MouseJournal.Heard.Clear();
            }
        }

        // The last camera in the list that finds an object wins; one that clears its background hides
        // what earlier ones found, and one without a far plane finds nothing.
        [Test]
        public void LaterCamerasOverrideEarlierOnes()
        {
            camera = MakeCamera("Camera", new Vector3(0, 0, -10));
            camera.cullingMask = 1 << 0;
            Cube("A", Vector3.zero, 0);
            Camera late = MakeCamera("Late", new Vector3(0, 0, -10));
            late.depth = 1;
            late.cullingMask = 1 << 8;
            Cube("Late", new Vector3(0, 0, -5), 8);
            PlayerProbe.RunFrames(2, CameraPlayer.kFrame);
            var cases = new[] {
                new { what = "both find a cube", lateMask = 1 << 8, lateClear = CameraClearFlags.Depth, far = 1000f,
                      pressed = "Late" },
                new { what = "only the first finds one", lateMask = 1 << 9, lateClear = CameraClearFlags.Depth,
                      far = 1000f, pressed = "A" },
                new { what = "a clearing camera hides it", lateMask = 1 << 9, lateClear = CameraClearFlags.SolidColor,
                      far = 1000f, pressed = (string)null },
                new { what = "no far plane", lateMask = 1 << 8, lateClear = CameraClearFlags.Depth, far = 0f,
                      pressed = "A" },
            };
            foreach (var c in cases)
            {
                late.cullingMask = c.lateMask;
                late.clearFlags = c.lateClear;
                late.farClipPlane = c.far;
                MouseJournal.Heard.Clear();
                Touch(kBegan, Vector3.zero);
                PlayerProbe.RunFrames(1, CameraPlayer.kFrame);
                string[] expected = c.pressed != null ? new[] { c.pressed + ".OnMouseDown" } : new string[0];
                CollectionAssert.AreEqual(expected, MouseJournal.Heard.FindAll(m => m.EndsWith(".OnMouseDown")),
                                          c.what);
                Touch(kEnded, Vector3.zero);
                PlayerProbe.RunFrames(1, CameraPlayer.kFrame);
            }
        }
    }
}
