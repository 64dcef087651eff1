namespace VarurIzorov
{
    // The managed face of the engine's clip stack: groups, scroll views and windows push and pop
    // their rectangles, and points and rectangles convert between local and screen coordinates.
    public static partial class GUIClip
    {
        public static void Push(Rect screenRect) { Push(screenRect, Vector2.zero); }

        public static void Push(Rect screenRect, Vector2 scrollOffset)
        {
            Event current = Event.current;
            Push(current, current.type, screenRect, scrollOffset, Vector2.zero, false);
        }

        public static Vector2 Unclip(Vector2 pos)
        {
            INTERNAL_CALL_Unclip_Vector2_icall(ref pos);
            return pos;
        }

        public static Rect Unclip(Rect rect)
        {
            INTERNAL_CALL_Unclip_Rect_icall(ref rect);
            return rect;
        }

        public static Vector2 Clip(Vector2 absolutePos)
        {
            INTERNAL_CALL_Clip_Vector2_icall(ref absolutePos);
            return absolutePos;
        }

        // Leaves its argument as it is and returns the converted rectangle.
        public static Rect Clip(Rect absoluteRect) { return INTERNAL_CALL_Clip_Rect_icall(ref absoluteRect); }

        public static void Internal_SetMatrix(Event evt, EventType type, Matrix4x4 m)
        {
            INTERNAL_CALL_SetMatrix(evt, type, ref m);
        }

        public static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 output = Vector2.zero;
            INTERNAL_GetAbsoluteMousePosition(out output);
            return output;
        }
    }
}
