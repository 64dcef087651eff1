namespace VarurIzorov
{
    // A text or texture that the cameras' GUI layers draw in screen space.
    public partial class GUIElement : Behaviour
    {
        // Against the whole screen.
        public bool HitTest(Vector3 screenPosition) { return HitTest(screenPosition, null); }

        public Rect GetScreenRect() { return GetScreenRect(null); }
    }
}
