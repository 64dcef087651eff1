namespace VarurIzorov
{
    // The kind of a GUI event. 9, 10 and 15 are pointer events no input source here produces; the
    // GUI routes them as it routes the other pointer events.
    public enum EventType
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        PointerEvent9 = 9,
        PointerEvent10 = 10,
        Ignore = 11,
        Used = 12,
        PointerEvent15 = 15,
    }
}
