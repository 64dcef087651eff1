using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.UIKit.Tests
{
    // The desktop's mouse through the window system's event queue, at world points of the finger's
    // view; each step runs one frame of the player.
    public static class DesktopMouse
    {
        const int Move = 0, Press = 1, Release = 2, Turn = 3, Leave = 4;
        static Vector2 at;

        static void Send(int action, int notches = 0)
        {
            InputProbe.WindowMouse(action, Mathf.RoundToInt(at.x), Mathf.RoundToInt(at.y), notches);
            Finger.Run(1);
        }

        public static void MoveTo(Vector3 world)
        {
            Vector3 screen = Finger.View.WorldToScreenPoint(world);
            at = new Vector2(screen.x, Camera.GetScreenHeight() - screen.y);
            Send(Move);
        }

        public static void Down() { Send(Press); }
        public static void Up() { Send(Release); }
        // Notches away from the user are positive.
        public static void Wheel(int notches) { Send(Turn, notches); }
        public static void LeaveWindow() { Send(Leave); }
    }
}
