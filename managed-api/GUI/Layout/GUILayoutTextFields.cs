namespace VarurIzorov
{
    // The text fields, text areas and password fields of automatic layout: each reserves its
    // rectangle for the text it shows, then runs the GUI's field there.
    public partial class GUILayout
    {
        public static string TextField(string text, params GUISizeOption[] options)
        {
            return EditText(text, -1, false, skin.textField, options);
        }
        public static string TextField(string text, int maxLength, params GUISizeOption[] options)
        {
            return EditText(text, maxLength, false, skin.textField, options);
        }
        public static string TextField(string text, GUIStyle style, params GUISizeOption[] options)
        {
            return EditText(text, -1, false, style, options);
        }
        // As in the GUI, this one overload edits several lines.
        public static string TextField(string text, int maxLength, GUIStyle style, params GUISizeOption[] options)
        {
            return EditText(text, maxLength, true, style, options);
        }

        public static string TextArea(string text, params GUISizeOption[] options)
        {
            return EditText(text, -1, true, skin.textArea, options);
        }
        public static string TextArea(string text, int maxLength, params GUISizeOption[] options)
        {
            return EditText(text, maxLength, true, skin.textArea, options);
        }
        public static string TextArea(string text, GUIStyle style, params GUISizeOption[] options)
        {
            return EditText(text, -1, true, style, options);
        }
        public static string TextArea(string text, int maxLength, GUIStyle style, params GUISizeOption[] options)
        {
            return EditText(text, maxLength, true, style, options);
        }

        public static string PasswordField(string password, char maskChar, params GUISizeOption[] options)
        {
            return EditPassword(password, maskChar, -1, skin.textField, options);
        }
        public static string PasswordField(string password, char maskChar, int maxLength,
                                           params GUISizeOption[] options)
        {
            return EditPassword(password, maskChar, maxLength, skin.textField, options);
        }
        public static string PasswordField(string password, char maskChar, GUIStyle style,
                                           params GUISizeOption[] options)
        {
            return EditPassword(password, maskChar, -1, style, options);
        }
        public static string PasswordField(string password, char maskChar, int maxLength, GUIStyle style,
                                           params GUISizeOption[] options)
        {
            return EditPassword(password, maskChar, maxLength, style, options);
        }

        // The field with keyboard control makes room for the text being composed, which it does not edit.
        static string EditText(string text, int maxLength, bool multiline, GUIStyle style, GUISizeOption[] options)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            GUIContent content = GUIContent.Temp(text);
            if (GUIUtility.keyboardControl == id)
                content.text = text + Input.compositionString;
            Rect rect = GUILayoutUtility.ReserveRect(content, style, options);
            content = GUIContent.Temp(text);
            GUI.RunTextField(rect, id, content, multiline, maxLength, style);
            return content.text;
        }

        // Measured with the skin's text field whatever style it draws with.
        static string EditPassword(string password, char maskChar, int maxLength, GUIStyle style,
                                   GUISizeOption[] options)
        {
            Rect rect = GUILayoutUtility.ReserveRect(GUIContent.Temp(GUI.PasswordDisplayText(password, maskChar)),
                                                     skin.textField, options);
            return GUI.PasswordField(rect, password, maskChar, maxLength, style);
        }
    }
}
