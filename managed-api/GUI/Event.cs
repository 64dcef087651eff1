using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // One GUI event. Its fields are the engine's event record, declared in the record's order and
    // widths, so the engine copies one into the other field by field and the clip stack rewrites the
    // mouse in place.
    [StructLayout(LayoutKind.Sequential)]
    public partial class Event
    {
        EventType m_Type;
        Vector2 m_MousePosition;
        Vector2 m_Delta;
        int m_Button;
        EventModifiers m_Modifiers;
        float m_Pressure;
        int m_ClickCount;
        ushort m_Character;
        short m_KeyCode;
        IntPtr m_CommandName; // owned UTF-8 text, or zero

        static Event s_Current;

        public Event() { FollowCommandName(); }

        public Event(Event other)
        {
            CopyInternal(other, this);
            FollowCommandName();
        }

        ~Event()
        {
            if (m_CommandName != IntPtr.Zero)
                m_CommandName = ConvertStringToCString(m_CommandName, null);
        }

        // Only an event that holds a command name needs finalizing, to free it; the many events of
        // the GUI passes hold none, and a finalizable object costs several times a plain one.
        internal void FollowCommandName()
        {
            if (m_CommandName != IntPtr.Zero)
                GC.ReRegisterForFinalize(this);
            else
                GC.SuppressFinalize(this);
        }

        public EventType rawType
        {
            get {
                return m_Type;
            }
        }

        // The type as controls are to see it: while this is the current event, a disabled GUI sees
        // only repaints, layouts and used events, and pointer presses outside the top clip are ignored.
        public EventType type
        {
            get {
                if (s_Current != this)
                    return m_Type;
                if (!GUI.enabled)
                    return m_Type == EventType.Repaint || m_Type == EventType.Layout || m_Type == EventType.Used
                               ? m_Type
                               : EventType.Ignore;
                if (GUIClip.enabled)
                    return m_Type;
                return IsPointerPress(m_Type) ? EventType.Ignore : m_Type;
            }
            set {
                m_Type = value;
            }
        }

        static bool IsPointerPress(EventType t)
        {
            return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.PointerEvent9 ||
                   t == EventType.PointerEvent10;
        }

        // While a control holds the mouse, pointer and key events outside the top clip reach only it
        // (and key events the keyboard control too).
        public EventType GetTypeForControl(int controlID)
        {
            if (GUIUtility.hotControl == 0)
                return type;
            if ((int)m_Type >= (int)EventType.Repaint)
                return m_Type;
            if (!GUI.enabled)
                return EventType.Ignore;
            if (GUIClip.enabled || GUIUtility.hotControl == controlID)
                return m_Type;
            bool keyed = m_Type == EventType.KeyDown || m_Type == EventType.KeyUp || m_Type == EventType.ScrollWheel;
            return keyed && GUIUtility.keyboardControl == controlID ? m_Type : EventType.Ignore;
        }

        public Vector2 mousePosition
        {
            get {
                return m_MousePosition;
            }
            set {
                m_MousePosition = value;
            }
        }
        public Vector2 delta
        {
            get {
                return m_Delta;
            }
            set {
                m_Delta = value;
            }
        }

        // Rays from the pointer are not offered here.
        public Ray mouseRay
        {
            get {
                return new Ray(Vector3.up, Vector3.up);
            }
            set {
            }
        }

        public int button
        {
            get {
                return m_Button;
            }
            set {
                m_Button = value;
            }
        }
        public EventModifiers modifiers
        {
            get {
                return m_Modifiers;
            }
            set {
                m_Modifiers = value;
            }
        }
        public float pressure
        {
            get {
                return m_Pressure;
            }
            set {
                m_Pressure = value;
            }
        }
        public int clickCount
        {
            get {
                return m_ClickCount;
            }
            set {
                m_ClickCount = value;
            }
        }
        public char character
        {
            get {
                return (char)m_Character;
            }
            set {
                m_Character = value;
            }
        }
        public KeyCode keyCode
        {
            get {
                return (KeyCode)m_KeyCode;
            }
            set {
                m_KeyCode = (short)value;
            }
        }

        public string commandName
        {
            get {
                return ConvertCStringToString(m_CommandName);
            }
            set {
                m_CommandName = ConvertStringToCString(m_CommandName, value);
                FollowCommandName();
            }
        }

        public bool shift
        {
            get {
                return Has(EventModifiers.Shift);
            }
            set {
                Set(EventModifiers.Shift, value);
            }
        }
        public bool control
        {
            get {
                return Has(EventModifiers.Control);
            }
            set {
                Set(EventModifiers.Control, value);
            }
        }
        public bool alt
        {
            get {
                return Has(EventModifiers.Alt);
            }
            set {
                Set(EventModifiers.Alt, value);
            }
        }
        public bool command
        {
            get {
                return Has(EventModifiers.Command);
            }
            set {
                Set(EventModifiers.Command, value);
            }
        }
        public bool numeric
        {
            get {
                return Has(EventModifiers.Numeric);
            }
            set {
                Set(EventModifiers.Numeric, value);
            }
        }
        public bool capsLock
        {
            get {
                return Has(EventModifiers.CapsLock);
            }
            set {
                Set(EventModifiers.CapsLock, value);
            }
        }
        public bool functionKey
        {
            get {
                return Has(EventModifiers.FunctionKey);
            }
        }

        bool Has(EventModifiers flag) { return (m_Modifiers & flag) != 0; }

        void Set(EventModifiers flag, bool on) { m_Modifiers = on ? m_Modifiers | flag : m_Modifiers & ~flag; }

        public static Event current
        {
            get {
                return s_Current;
            }
            set {
                s_Current = value;
            }
        }

        public void Use() { m_Type = EventType.Used; }

        public bool isKey
        {
            get {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove ||
                       t == EventType.MouseDrag;
            }
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (ushort)m_KeyCode;
            if (isMouse)
                hash = m_MousePosition.GetHashCode();
            return hash * 37 | (int)m_Modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            Event other = obj as Event;
            if (other == null || obj.GetType() != GetType())
                return false;
            if (type != other.type || m_Modifiers != other.m_Modifiers)
                return false;
            if (isKey)
                return m_KeyCode == other.m_KeyCode;
            if (isMouse)
                return m_MousePosition == other.m_MousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (m_Character == 0)
                    return String.Format("Event:{0}   Modifiers: {1}   KeyCode: {2}", type, m_Modifiers, keyCode);
                return String.Format("Event:{0}   Character:{1}   Modifiers: {2}   KeyCode: {3}", type,
                                     (int)m_Character, m_Modifiers, keyCode);
            }
            if (isMouse)
                return String.Format("Event: {0}   Position: {1} Modifiers: {2}", type, m_MousePosition, m_Modifiers);
            return "Event: " + type;
        }

        // A KeyDown event from a key description: modifier prefixes ("#" shift, "^" control, "&" alt,
        // "%" command), then a key name of the table, a single character, or a KeyCode name.
        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.m_Type = EventType.KeyDown;
            if (String.IsNullOrEmpty(key))
                return evt;
            int start = 0;
            for (bool prefix = true; prefix && start < key.Length;)
            {
                switch (key[start])
                {
                case '#': evt.m_Modifiers |= EventModifiers.Shift; break;
                case '^': evt.m_Modifiers |= EventModifiers.Control; break;
                case '&': evt.m_Modifiers |= EventModifiers.Alt; break;
                case '%': evt.m_Modifiers |= EventModifiers.Command; break;
                default: prefix = false; continue;
                }
                ++start;
            }
            string rest = key.Substring(start).ToLowerInvariant();
            KeyName named;
            if (KeyNames.TryGetValue(rest, out named))
            {
                named.ApplyTo(evt);
                return evt;
            }
            if (rest.Length == 1)
            {
                evt.m_Character = rest[0];
                evt.m_KeyCode = (short)rest[0];
                if (evt.m_Modifiers != EventModifiers.None)
                    evt.m_Character = 0;
                return evt;
            }
            try
            {
                evt.m_KeyCode = (short)(KeyCode)Enum.Parse(typeof(KeyCode), rest, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError("Unable to find key name that matches '" + rest + "'");
            }
            return evt;
        }

        // What one name of the key table does to the event.
        struct KeyName
        {
            public char character; // 0: left alone
            public KeyCode keyCode;
            public int functionKey; // 1 sets the flag, -1 clears it, 0 leaves it

            public void ApplyTo(Event evt)
            {
                if (character != 0)
                    evt.m_Character = character;
                evt.m_KeyCode = (short)keyCode;
                if (functionKey > 0)
                    evt.m_Modifiers |= EventModifiers.FunctionKey;
                else if (functionKey < 0)
                    evt.m_Modifiers &= ~EventModifiers.FunctionKey;
            }
        }

        static Dictionary<string, KeyName> s_KeyNames;

        static Dictionary<string, KeyName> KeyNames
        {
            get {
                if (s_KeyNames == null)
                    s_KeyNames = BuildKeyNames();
                return s_KeyNames;
            }
        }

        static Dictionary<string, KeyName> BuildKeyNames()
        {
            var names = new Dictionary<string, KeyName>();
            Action<string, char, KeyCode, int> add = (name, c, code, fn) =>
                names.Add(name, new KeyName { character = c, keyCode = code, functionKey = fn });
            for (int i = 0; i <= 9; ++i)
                add("[" + i + "]", (char)('0' + i), KeyCode.Keypad0 + i, 0);
            add("[.]", '.', KeyCode.KeypadPeriod, 0);
            add("[/]", '/', KeyCode.KeypadDivide, 0);
            add("[-]", '-', KeyCode.KeypadMinus, 0);
            add("[+]", '+', KeyCode.KeypadPlus, 0);
            add("=", '=', KeyCode.Equals, 0);
            add("[=]", '=', KeyCode.Equals, 0);
            add("[enter]", '\n', KeyCode.KeypadEnter, 0);
            add("up", '\0', KeyCode.UpArrow, 1);
            add("down", '\0', KeyCode.DownArrow, 1);
            add("left", '\0', KeyCode.LeftArrow, 1);
            add("right", '\0', KeyCode.RightArrow, 1);
            add("insert", '\0', KeyCode.Insert, 1);
            add("home", '\0', KeyCode.Home, 1);
            add("end", '\0', KeyCode.End, 1);
            add("pgdown", '\0', KeyCode.PageDown, 1);
            add("page up", '\0', KeyCode.PageUp, 1);
            add("pgup", '\0', KeyCode.PageUp, 1);
            add("page down", '\0', KeyCode.PageDown, 1);
            add("backspace", '\0', KeyCode.Backspace, 1);
            add("delete", '\0', KeyCode.Delete, 1);
            add("tab", '\0', KeyCode.Tab, 0);
            for (int i = 1; i <= 15; ++i)
                add("f" + i, '\0', KeyCode.F1 + (i - 1), 1);
            add("escape", '\0', KeyCode.Escape, 0);
            add("return", '\n', KeyCode.Return, -1);
            add("space", ' ', KeyCode.Space, -1);
            return names;
        }
    }
}
