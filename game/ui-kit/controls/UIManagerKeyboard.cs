using VarurIzorov;

// The keyboard focus: at most one object takes typed text, through the on-screen keyboard (or, in
// the editor, the keys typed this frame).
public partial class UIManager
{
    const int DeleteKey = 127;

    IUIObject keyFocus;
    string keyboardText;
    readonly System.Text.StringBuilder editBuffer = new System.Text.StringBuilder();
    TouchScreenKeyboard deviceKeyboard;
    KEYBOARD_INFO keyboardSettings;
    int caretIndex;
    public bool beamTakesKeyFocus;
    public bool keyboardRotatePortrait = true;
    public bool keyboardRotatePortraitUpsideDown = true;
    public bool keyboardRotateLandscapeLeft = true;
    public bool keyboardRotateLandscapeRight = true;

    public int CaretIndex
    {
        get {
            return caretIndex;
        }
        set {
            caretIndex = value;
        }
    }
    public TouchScreenKeyboard DeviceKeyboard
    {
        get {
            return deviceKeyboard;
        }
    }

    void ApplyKeyboardRotation()
    {
        TouchScreenKeyboard.autorotateToPortrait = keyboardRotatePortrait;
        TouchScreenKeyboard.autorotateToPortraitUpsideDown = keyboardRotatePortraitUpsideDown;
        TouchScreenKeyboard.autorotateToLandscapeLeft = keyboardRotateLandscapeLeft;
        TouchScreenKeyboard.autorotateToLandscapeRight = keyboardRotateLandscapeRight;
    }

    void FocusAtPress(IUIObject captured, bool fromBeam)
    {
        if (captured != null)
        {
            if (captured != keyFocus && (!fromBeam || beamTakesKeyFocus))
                SetKeyFocus(captured);
        }
        else if (fromBeam == beamTakesKeyFocus)
            SetKeyFocus(null);
    }

    public void SetKeyFocus(IUIObject obj)
    {
        IUIObject next = obj != null && IsAlive(obj) && obj.WantsKeyboardFocus() ? obj : null;
        var previous = keyFocus as IKeyFocusable;
        if (previous != null && IsAlive(previous))
            previous.EndKeyboardEdit();
        keyFocus = next;
        var focused = keyFocus as IKeyFocusable;
        if (focused != null)
        {
            keyboardText = focused.BeginKeyboardEdit(ref keyboardSettings) ?? "";
            if (!Application.isEditor)
            {
                TouchScreenKeyboard.hideInput = keyboardSettings.hideInput;
                // A secure entry's text never shows as the keyboard's placeholder; an empty one
                // shows the field's hint.
                string placeholder = keyboardSettings.secure   ? ""
                                     : keyboardText.Length > 0 ? keyboardText
                                                               : keyboardSettings.hint ?? "";
                deviceKeyboard =
                    TouchScreenKeyboard.Open(keyboardText, (TouchScreenKeyboardType)keyboardSettings.keyboardType,
                                             keyboardSettings.autoCorrection, keyboardSettings.multiline,
                                             keyboardSettings.secure, keyboardSettings.alert, placeholder);
                deviceKeyboard.text = keyboardText;
            }
            caretIndex = keyboardSettings.insertion;
            editBuffer.Length = 0;
            editBuffer.Append(keyboardText);
        }
        else
        {
            keyFocus = null;
            if (deviceKeyboard != null)
            {
                deviceKeyboard.active = false;
                deviceKeyboard = null;
            }
        }
    }

    void PollKeyboard()
    {
        var focused = keyFocus as IKeyFocusable;
        if (focused == null || !IsAlive(focused))
        {
            SetKeyFocus(null);
            return;
        }
        if (Application.isEditor)
        {
            PollDesktopKeys(focused);
            return;
        }
        if (deviceKeyboard == null)
            return;
        if (deviceKeyboard.done || !deviceKeyboard.active)
        {
            keyboardText = focused.AcceptTypedText(deviceKeyboard.text, ref caretIndex);
            focused.FireCommit();
            SetKeyFocus(null);
        }
        else if (deviceKeyboard.text != keyboardText)
        {
            string old = keyboardText;
            caretIndex = CaretAfterEdit(old, deviceKeyboard.text);
            // The keyboard goes on from what the field took: a text cut at its limit or changed by
            // its check is not typed on from where the keyboard had it.
            keyboardText = focused.AcceptTypedText(deviceKeyboard.text, ref caretIndex) ?? "";
            if (deviceKeyboard.text != keyboardText)
                deviceKeyboard.text = keyboardText;
        }
    }

    void PollDesktopKeys(IKeyFocusable focused)
    {
        string typed = Input.inputString;
        bool delete = Input.GetKeyDown((KeyCode)DeleteKey);
        if (typed.Length == 0 && !delete)
            return;
        keyboardText = focused.EditedText ?? "";
        caretIndex = Mathf.Clamp(caretIndex, 0, keyboardText.Length);
        editBuffer.Length = 0;
        editBuffer.Append(keyboardText);
        foreach (char c in typed)
        {
            if (c == '\b')
            {
                if (caretIndex > 0)
                {
                    --caretIndex;
                    if (caretIndex < editBuffer.Length)
                        editBuffer.Remove(caretIndex, 1);
                }
            }
            else
                editBuffer.Insert(caretIndex++, c);
        }
        if (delete && caretIndex < editBuffer.Length)
            editBuffer.Remove(caretIndex, 1);
        keyboardText = focused.AcceptTypedText(editBuffer.ToString(), ref caretIndex);
    }

    // The caret lands just after the first changed character, or at the end when one text starts
    // the other.
    public static int CaretAfterEdit(string before, string after)
    {
        if (before == null || after == null)
            return 0;
        int shorter = Mathf.Min(before.Length, after.Length);
        for (int i = 0; i < shorter; ++i)
            if (before[i] != after[i])
                return i + 1;
        return after.Length;
    }
}
