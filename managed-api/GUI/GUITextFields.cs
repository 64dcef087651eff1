namespace VarurIzorov
{
    // Text fields, text areas and password fields. Text is typed on the on-screen keyboard: a press
    // inside a field opens it with the field's text, every repaint then takes the keyboard's text,
    // and the field lets it go when the keyboard is done or another field is pressed. The fields
    // keep their TextEditState up to date but run none of its editing operations.
    public static partial class GUI
    {
        // The field that opened the keyboard last; -1 for none.
        static int s_HotTextFieldId = -1;
        // What a password field draws, apart from the shared temporaries its text may be in.
        static readonly GUIContent s_Masked = new GUIContent();

        internal static int hotTextFieldId
        {
            get {
                return s_HotTextFieldId;
            }
            set {
                s_HotTextFieldId = value;
            }
        }

        public static string TextField(Rect position, string text)
        {
            return TextField(position, text, -1, s_Skin.textField, false);
        }
        public static string TextField(Rect position, string text, int maxLength)
        {
            return TextField(position, text, maxLength, s_Skin.textField, false);
        }
        public static string TextField(Rect position, string text, GUIStyle style)
        {
            return TextField(position, text, -1, style, false);
        }
        // This one overload edits several lines.
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextField(position, text, maxLength, style, true);
        }

        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            return EditText(position, temp, maxLength, style, false);
        }

        public static string TextArea(Rect position, string text)
        {
            return TextField(position, text, -1, s_Skin.textArea, true);
        }
        public static string TextArea(Rect position, string text, int maxLength)
        {
            return TextField(position, text, maxLength, s_Skin.textArea, true);
        }
        public static string TextArea(Rect position, string text, GUIStyle style)
        {
            return TextField(position, text, -1, style, true);
        }
        // This one overload edits one line.
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextField(position, text, maxLength, style, false);
        }

        static string TextField(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            return EditText(position, GUIContent.Temp(text), maxLength, style, multiline);
        }

        static string EditText(Rect position, GUIContent content, int maxLength, GUIStyle style, bool multiline)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            RunTextField(position, id, content, multiline, maxLength, style);
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, s_Skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, s_Skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        // The password a script gets back changes only on the repaint at which the keyboard is done.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(PasswordDisplayText(password, maskChar));
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            RunTextField(position, id, content, false, maxLength, style, password, maskChar);
            string result = changed ? content.text : password;
            changed = changed || wasChanged;
            return result;
        }

        // What a password field shows: the mask once per code unit where the text is drawn or
        // pressed, the password itself where it is measured and kept.
        internal static string PasswordDisplayText(string password, char maskChar)
        {
            EventType type = Event.current.type;
            return type == EventType.Repaint || type == EventType.MouseDown ? new string(maskChar, password.Length)
                                                                            : password;
        }

        internal static void RunTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                          GUIStyle style)
        {
            RunTextField(position, id, content, multiline, maxLength, style, null, '\0');
        }

        static string Cut(string text, int maxLength)
        {
            return maxLength >= 0 && text.Length > maxLength ? text.Substring(0, maxLength) : text;
        }

        // A secure text makes a password field: its keyboard opens secure with the real password,
        // and neither its drawing nor its state ever holds the password in clear.
        internal static void RunTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                          GUIStyle style, string secureText, char maskChar)
        {
            content.text = Cut(content.text, maxLength);
            GUIUtility.CheckOnGUI();
            var state = (TextEditState)GUIUtility.GetStateObject(typeof(TextEditState), id);
            bool secure = secureText != null;
            state.editContent.text = secure ? new string(maskChar, content.text.Length) : content.text;
            state.SaveState();
            state.editRect = position;
            state.editStyle = style;
            state.isMultiline = multiline;
            state.isPassword = secure;
            state.ownerId = id;
            state.ClampIndices();

            Event current = Event.current;
            switch (current.type)
            {
            case EventType.MouseDown:
                if (!position.Contains(current.mousePosition))
                    return;
                GUIUtility.hotControl = id;
                if (s_HotTextFieldId != -1 && s_HotTextFieldId != id)
                    ((TextEditState)GUIUtility.GetStateObject(typeof(TextEditState), s_HotTextFieldId))
                        .onScreenKeyboard = null;
                s_HotTextFieldId = id;
                if (GUIUtility.keyboardControl != id)
                    GUIUtility.keyboardControl = id;
                state.onScreenKeyboard =
                    TouchScreenKeyboard.Open(secure ? secureText : content.text, TouchScreenKeyboardType.Default, true,
                                             multiline, secure);
                current.Use();
                break;
            case EventType.Repaint:
                if (state.onScreenKeyboard != null)
                {
                    content.text = Cut(state.onScreenKeyboard.text, maxLength);
                    if (state.onScreenKeyboard.done)
                    {
                        state.onScreenKeyboard = null;
                        changed = true;
                    }
                }
                if (secure)
                    s_Masked.text = new string(maskChar, content.text.Length);
                style.Draw(position, secure ? s_Masked : content, id, false);
                break;
            }
        }
    }
}
