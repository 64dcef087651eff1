// What a control's Copy takes from its source, as bits.
[System.Flags]
public enum CopyParts
{
    Look = 0x1,
    Sounds = 0x2,
    Label = 0x4,
    UserValue = 0x8,
    Status = 0x10,
    Animations = 0x20,
    Callbacks = 0x40,
    Options = 0x80,
    Dragging = 0x100,
    Everything = 0xFFFF,
}
