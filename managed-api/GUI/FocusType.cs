namespace VarurIzorov
{
    // What GetControlID is told about a control: only Keyboard (and values without a name) take
    // part in keyboard focus.
    public enum FocusType
    {
        Interactive = 0,
        Keyboard = 1,
        Passive = 2,
    }
}
