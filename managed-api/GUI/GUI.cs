namespace VarurIzorov
{
    // The shared state of the immediate-mode controls that scripts draw from OnGUI, and the
    // controls themselves.
    public static partial class GUI
    {
        static bool s_Enabled = true;
        static Color s_Color = Color.white;
        static Color s_BackgroundColor = Color.white;
        static Color s_ContentColor = Color.white;
        static bool s_Changed;
        static GUISkin s_Skin;

        static string s_AssignedTooltip = "";
        static string s_CarriedTooltip = "";
        static string s_MouseTooltip = "";
        static Rect s_TooltipRect;

        static readonly int s_BoxHint = "Box".GetHashCode();
        static readonly int s_ButtonHint = "Button".GetHashCode();
        static readonly int s_RepeatButtonHint = "repeatButton".GetHashCode();
        static readonly int s_ToggleHint = "Toggle".GetHashCode();
        static readonly int s_ButtonGridHint = "ButtonGrid".GetHashCode();
        static readonly int s_SliderHint = "Slider".GetHashCode();
        static readonly int s_GroupHint = "BeginGroup".GetHashCode();
        static readonly int s_ScrollViewHint = "scrollView".GetHashCode();

        // A disabled GUI still draws, at half alpha, but its controls see only repaints and layouts.
        public static bool enabled
        {
            get {
                return s_Enabled;
            }
            set {
                s_Enabled = value;
                Internal_SetEnabled(value);
            }
        }

        // Tints every control; backgroundColor tints only backgrounds, contentColor texts and images.
        public static Color color
        {
            get {
                return s_Color;
            }
            set {
                s_Color = value;
                UpdateColors();
            }
        }
        public static Color backgroundColor
        {
            get {
                return s_BackgroundColor;
            }
            set {
                s_BackgroundColor = value;
                UpdateColors();
            }
        }
        public static Color contentColor
        {
            get {
                return s_ContentColor;
            }
            set {
                s_ContentColor = value;
                UpdateColors();
            }
        }

        // The skin controls without a style of their own take it from; null (or a destroyed skin)
        // is the built-in one.
        public static GUISkin skin
        {
            get {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set {
                GUIUtility.CheckOnGUI();
                if (!value)
                    value = GUIUtility.GetDefaultSkin();
                s_Skin = value;
                if (value)
                    value.MakeCurrent();
            }
        }

        // Set by a control whose value a press changed.
        public static bool changed
        {
            get {
                return s_Changed;
            }
            set {
                s_Changed = value;
            }
        }

        // The label under the pointer first, then what a script assigned, then what the windows carried.
        public static string tooltip
        {
            get {
                if (s_MouseTooltip != "")
                    return s_MouseTooltip;
                if (s_AssignedTooltip != "")
                    return s_AssignedTooltip;
                return s_CarriedTooltip;
            }
            set {
                s_MouseTooltip = s_AssignedTooltip = s_CarriedTooltip = value;
            }
        }

        public static string mouseTooltip
        {
            get {
                return s_MouseTooltip;
            }
        }
        public static Rect tooltipRect
        {
            get {
                return s_TooltipRect;
            }
            set {
                s_TooltipRect = value;
            }
        }

        // The clip stack's matrix; a matrix that cannot be inverted is refused there.
        public static Matrix4x4 matrix
        {
            get {
                return GUIClip.GetMatrix();
            }
            set {
                GUIClip.Internal_SetMatrix(Event.current, Event.current.type, value);
            }
        }

        // Names the next control, which FocusControl can then give the keyboard.
        public static void SetNextControlName(string name) { GUIUtility.SetNextControlName(name); }
        public static string GetNameOfFocusedControl() { return GUIUtility.GetNameOfFocusedControl(); }
        public static void FocusControl(string name) { GUIUtility.FocusControlByName(name); }

        static void UpdateColors() { Internal_UpdateColors(s_Color, s_BackgroundColor, s_ContentColor); }

        // What each pass begins with: white colours, the GUI enabled and no tooltip of its own.
        internal static void ResetGUIState()
        {
            s_Color = s_BackgroundColor = s_ContentColor = Color.white;
            enabled = true;
            s_AssignedTooltip = s_MouseTooltip = "";
            UpdateColors();
        }

        internal static void ClearCarriedTooltip() { s_CarriedTooltip = ""; }

        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image)
        {
            Label(position, GUIContent.Temp(image), s_Skin.label);
        }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style)
        {
            Label(position, GUIContent.Temp(text), style);
        }
        public static void Label(Rect position, Texture image, GUIStyle style)
        {
            Label(position, GUIContent.Temp(image), style);
        }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type != EventType.Repaint)
                return;
            style.Draw(position, content, false, false, false, false);
            Vector2 pointer = Event.current.mousePosition;
            if (!string.IsNullOrEmpty(content.tooltip) && position.Contains(pointer) &&
                GUIClip.visibleRect.Contains(pointer))
            {
                s_MouseTooltip = s_CarriedTooltip = content.tooltip;
                Vector2 corner = GUIUtility.GUIToScreenPoint(new Vector2(position.x, position.y));
                s_TooltipRect = new Rect(corner.x, corner.y, position.width, position.height);
            }
        }

        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style)
        {
            Box(position, GUIContent.Temp(text), style);
        }
        public static void Box(Rect position, Texture image, GUIStyle style)
        {
            Box(position, GUIContent.Temp(image), style);
        }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BoxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static bool Button(Rect position, string text)
        {
            return Button(position, GUIContent.Temp(text), s_Skin.button);
        }
        public static bool Button(Rect position, Texture image)
        {
            return Button(position, GUIContent.Temp(image), s_Skin.button);
        }
        public static bool Button(Rect position, GUIContent content)
        {
            return Button(position, content, s_Skin.button);
        }
        public static bool Button(Rect position, string text, GUIStyle style)
        {
            return Button(position, GUIContent.Temp(text), style);
        }
        public static bool Button(Rect position, Texture image, GUIStyle style)
        {
            return Button(position, GUIContent.Temp(image), style);
        }

        // A press inside the control's rectangle makes it the hot control.
        static void TakePress(Rect position, int id, Event current)
        {
            if (!position.Contains(current.mousePosition))
                return;
            GUIUtility.hotControl = id;
            current.Use();
        }

        // Whether a release ends the control's own press inside its rectangle. The control lets go of
        // its press wherever the release falls; another control's press is left alone.
        static bool ReleasedInside(Rect position, int id, Event current)
        {
            if (GUIUtility.hotControl != id)
                return false;
            GUIUtility.hotControl = 0;
            current.Use();
            return position.Contains(current.mousePosition);
        }

        // True once: on the release that ends a press begun inside, when the release is inside too.
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ButtonHint, FocusType.Interactive, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
            case EventType.MouseDown: TakePress(position, id, current); return false;
            case EventType.MouseUp: return ReleasedInside(position, id, current);
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                    current.Use();
                return false;
            case EventType.Repaint: style.Draw(position, content, id); return false;
            }
            return false;
        }

        public static bool Toggle(Rect position, bool value, string text)
        {
            return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, Texture image)
        {
            return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content)
        {
            return Toggle(position, value, content, s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(text), style);
        }

        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(image), style);
        }

        // Flips on a release inside that ends a press begun inside; drawn "on" while set.
        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ToggleHint, FocusType.Interactive, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
            case EventType.MouseDown: TakePress(position, id, current); break;
            case EventType.MouseUp:
                if (ReleasedInside(position, id, current))
                {
                    s_Changed = true;
                    return !value;
                }
                break;
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                    current.Use();
                break;
            case EventType.Repaint: style.Draw(position, content, id, value); break;
            }
            return value;
        }
    }
}
