// The settings of one on-screen keyboard request, filled by the object that takes the focus.
public struct KEYBOARD_INFO
{
    public int keyboardType;
    public bool autoCorrection;
    public bool multiline;
    public bool secure;
    public bool alert;
    public bool hideInput;
    public int insertion;
    // What the keyboard shows while its text is empty.
    public string hint;
}
