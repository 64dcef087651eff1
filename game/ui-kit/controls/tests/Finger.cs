using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.UIKit.Tests
{
    // One finger of scripted touches through the shell's input path, at world points of the view of
    // the camera the fixture names; each step runs one frame of the player.
    public class Finger
    {
        public static Camera View;
        public static float FrameSeconds = 0.02f;

        static long s_Identity = 100;
        readonly long identity = ++s_Identity;
        Vector2 last;

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, FrameSeconds); }

        static Vector2 Window(Vector3 world)
        {
            Vector3 screen = View.WorldToScreenPoint(world);
            return new Vector2(screen.x, Camera.GetScreenHeight() - screen.y);
        }

        public Finger Down(Vector3 world)
        {
            last = Window(world);
            InputProbe.Touch(identity, 0, last.x, last.y, last.x, last.y, new[] { identity });
            Run(1);
            return this;
        }

        public Finger MoveTo(Vector3 world)
        {
            Vector2 next = Window(world);
            InputProbe.Touch(identity, 1, next.x, next.y, last.x, last.y, new[] { identity });
            last = next;
            Run(1);
            return this;
        }

        public Finger Hold(int frames)
        {
            Run(frames);
            return this;
        }

        public void Up()
        {
            InputProbe.Touch(identity, 3, last.x, last.y, last.x, last.y, new long[0]);
            Run(2);
        }

        public static void Tap(Vector3 world) { new Finger().Down(world).Up(); }
    }
}
