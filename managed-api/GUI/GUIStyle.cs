using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // Where a control's image sits beside its text.
    public enum ImagePosition
    {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageOnly = 2,
        TextOnly = 3,
    }

    // Whether content larger than its rectangle is cut at the padding.
    public enum TextClipping
    {
        Overflow = 0,
        Clip = 1,
    }

    // How a control is drawn: per-state backgrounds and text colours, its edge offsets, font and
    // text placement, fixed sizes and stretching. The values live here; every change is copied at
    // once into the native record the drawing and measuring run through.
    [Serializable]
    public partial class GUIStyle
    {
        [NonSerialized]
        internal IntPtr m_Ptr;
        [SerializeField]
        string m_Name = "";
        [SerializeField]
        GUIStyleState m_Normal = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_Hover = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_Active = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_Focused = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_OnNormal = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_OnHover = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_OnActive = new GUIStyleState();
        [SerializeField]
        GUIStyleState m_OnFocused = new GUIStyleState();
        [SerializeField]
        RectOffset m_Border = new RectOffset();
        [SerializeField]
        RectOffset m_Padding = new RectOffset();
        [SerializeField]
        RectOffset m_Margin = new RectOffset();
        [SerializeField]
        RectOffset m_Overflow = new RectOffset();
        [SerializeField]
        Font m_Font;
        [SerializeField]
        ImagePosition m_ImagePosition;
        [SerializeField]
        TextAnchor m_Alignment;
        [SerializeField]
        bool m_WordWrap;
        [SerializeField]
        TextClipping m_Clipping = TextClipping.Clip;
        [SerializeField]
        Vector2 m_ContentOffset;
        [SerializeField]
        Vector2 m_ClipOffset;
        [SerializeField]
        float m_FixedWidth;
        [SerializeField]
        float m_FixedHeight;
        [SerializeField]
        int m_FontSize;
        [SerializeField]
        FontStyle m_FontStyle;
        [SerializeField]
        bool m_StretchWidth = true;
        [SerializeField]
        bool m_StretchHeight;

        static GUIStyle s_None;
        public static bool showKeyboardFocus = true;

        public GUIStyle()
        {
            Init();
            Own();
        }

        public GUIStyle(GUIStyle other)
        {
            Init();
            GUIStyleState[] states = States(), others = other.States();
            for (int i = 0; i < states.Length; ++i)
                states[i].Assign(others[i]);
            m_Name = other.m_Name;
            m_Border.Assign(other.m_Border);
            m_Padding.Assign(other.m_Padding);
            m_Margin.Assign(other.m_Margin);
            m_Overflow.Assign(other.m_Overflow);
            m_Font = other.m_Font;
            m_ImagePosition = other.m_ImagePosition;
            m_Alignment = other.m_Alignment;
            m_WordWrap = other.m_WordWrap;
            m_Clipping = other.m_Clipping;
            m_ContentOffset = other.m_ContentOffset;
            m_ClipOffset = other.m_ClipOffset;
            m_FixedWidth = other.m_FixedWidth;
            m_FixedHeight = other.m_FixedHeight;
            m_FontSize = other.m_FontSize;
            m_FontStyle = other.m_FontStyle;
            m_StretchWidth = other.m_StretchWidth;
            m_StretchHeight = other.m_StretchHeight;
            Own();
        }

        ~GUIStyle() { Cleanup(); }

        // Normal, hover, active, focused, then their "on" forms, as the native record orders them.
        GUIStyleState[] States()
        {
            return new[] { m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused };
        }

        void Own()
        {
            foreach (GUIStyleState state in States())
                state.m_Owner = this;
            m_Border.m_Owner = m_Padding.m_Owner = m_Margin.m_Owner = m_Overflow.m_Owner = this;
            Apply();
        }

        // After its values were read from a file, past the setters.
        internal void Loaded() { Own(); }

        public static GUIStyle none
        {
            get {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        public string name
        {
            get {
                return m_Name;
            }
            set {
                m_Name = value;
            }
        }
        public GUIStyleState normal
        {
            get {
                return m_Normal;
            }
            set {
                m_Normal.Assign(value);
            }
        }
        public GUIStyleState hover
        {
            get {
                return m_Hover;
            }
            set {
                m_Hover.Assign(value);
            }
        }
        public GUIStyleState active
        {
            get {
                return m_Active;
            }
            set {
                m_Active.Assign(value);
            }
        }
        public GUIStyleState onNormal
        {
            get {
                return m_OnNormal;
            }
            set {
                m_OnNormal.Assign(value);
            }
        }
        public GUIStyleState onHover
        {
            get {
                return m_OnHover;
            }
            set {
                m_OnHover.Assign(value);
            }
        }
        public GUIStyleState onActive
        {
            get {
                return m_OnActive;
            }
            set {
                m_OnActive.Assign(value);
            }
        }
        public GUIStyleState focused
        {
            get {
                return m_Focused;
            }
            set {
                m_Focused.Assign(value);
            }
        }
        public GUIStyleState onFocused
        {
            get {
                return m_OnFocused;
            }
            set {
                m_OnFocused.Assign(value);
            }
        }
        public RectOffset border
        {
            get {
                return m_Border;
            }
            set {
                m_Border.Assign(value);
            }
        }
        public RectOffset margin
        {
            get {
                return m_Margin;
            }
            set {
                m_Margin.Assign(value);
            }
        }
        public RectOffset padding
        {
            get {
                return m_Padding;
            }
            set {
                m_Padding.Assign(value);
            }
        }
        public RectOffset overflow
        {
            get {
                return m_Overflow;
            }
            set {
                m_Overflow.Assign(value);
            }
        }
        public Font font
        {
            get {
                return m_Font;
            }
            set {
                m_Font = value;
                Apply();
            }
        }
        public ImagePosition imagePosition
        {
            get {
                return m_ImagePosition;
            }
            set {
                m_ImagePosition = value;
                Apply();
            }
        }
        public TextAnchor alignment
        {
            get {
                return m_Alignment;
            }
            set {
                m_Alignment = value;
                Apply();
            }
        }
        public bool wordWrap
        {
            get {
                return m_WordWrap;
            }
            set {
                m_WordWrap = value;
                Apply();
            }
        }
        public TextClipping clipping
        {
            get {
                return m_Clipping;
            }
            set {
                m_Clipping = value;
                Apply();
            }
        }
        public Vector2 contentOffset
        {
            get {
                return m_ContentOffset;
            }
            set {
                m_ContentOffset = value;
                Apply();
            }
        }
        public Vector2 clipOffset
        {
            get {
                return m_ClipOffset;
            }
            set {
                m_ClipOffset = value;
                Apply();
            }
        }
        internal Vector2 Internal_clipOffset
        {
            get {
                return m_ClipOffset;
            }
            set {
                m_ClipOffset = value;
                Apply();
            }
        }
        public float fixedWidth
        {
            get {
                return m_FixedWidth;
            }
            set {
                m_FixedWidth = value;
                Apply();
            }
        }
        public int fontSize
        {
            get {
                return m_FontSize;
            }
            set {
                m_FontSize = value;
                Apply();
            }
        }
        public FontStyle fontStyle
        {
            get {
                return m_FontStyle;
            }
            set {
                m_FontStyle = value;
                Apply();
            }
        }
        public float fixedHeight
        {
            get {
                return m_FixedHeight;
            }
            set {
                m_FixedHeight = value;
                Apply();
            }
        }
        public bool stretchWidth
        {
            get {
                return m_StretchWidth;
            }
            set {
                m_StretchWidth = value;
            }
        }
        public bool stretchHeight
        {
            get {
                return m_StretchHeight;
            }
            set {
                m_StretchHeight = value;
            }
        }

        public bool heightDependsOnWidth
        {
            get {
                return m_FixedHeight == 0 && m_WordWrap && m_ImagePosition != ImagePosition.ImageOnly;
            }
        }

        public float lineHeight
        {
            get {
                return Mathf.Round(Internal_GetLineHeight());
            }
        }

        // The record the native cache declares, value for value.
        [StructLayout(LayoutKind.Sequential)]
        internal struct StateValues
        {
            public int background;
            public Color textColor;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct OffsetValues
        {
            public int left, right, top, bottom;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct GUIStyleValues
        {
            public StateValues normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
            public OffsetValues border, margin, padding, overflow;
            public int font;
            public int alignment;
            public int wordWrap;
            public int clipping;
            public int imagePosition;
            public Vector2 contentOffset;
            public Vector2 clipOffset;
            public float fixedWidth, fixedHeight;
            public int fontSize;
            public int fontStyle;
        }

        static StateValues Values(GUIStyleState s)
        {
            StateValues v;
            v.background = s.background != null ? s.background.GetInstanceID() : 0;
            v.textColor = s.textColor;
            return v;
        }

        static OffsetValues Values(RectOffset o)
        {
            OffsetValues v;
            v.left = o.left;
            v.right = o.right;
            v.top = o.top;
            v.bottom = o.bottom;
            return v;
        }

        // Copies every value into the native record.
        internal void Apply()
        {
            var v = new GUIStyleValues();
            v.normal = Values(m_Normal);
            v.hover = Values(m_Hover);
            v.active = Values(m_Active);
            v.focused = Values(m_Focused);
            v.onNormal = Values(m_OnNormal);
            v.onHover = Values(m_OnHover);
            v.onActive = Values(m_OnActive);
            v.onFocused = Values(m_OnFocused);
            v.border = Values(m_Border);
            v.margin = Values(m_Margin);
            v.padding = Values(m_Padding);
            v.overflow = Values(m_Overflow);
            v.font = m_Font != null ? m_Font.GetInstanceID() : 0;
            v.alignment = (int)m_Alignment;
            v.wordWrap = m_WordWrap ? 1 : 0;
            v.clipping = (int)m_Clipping;
            v.imagePosition = (int)m_ImagePosition;
            v.contentOffset = m_ContentOffset;
            v.clipOffset = m_ClipOffset;
            v.fixedWidth = m_FixedWidth;
            v.fixedHeight = m_FixedHeight;
            v.fontSize = m_FontSize;
            v.fontStyle = (int)m_FontStyle;
            Internal_ApplyToCache(ref v);
        }

        void Internal_Draw(Rect position, string text, Texture image, bool isHover, bool isActive, bool on,
                           bool hasKeyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.target = m_Ptr;
            arguments.image = image;
            arguments.position = position;
            Internal_Draw(ref arguments, text, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(position, null, null, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, string text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(position, text, null, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, Texture image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(position, null, image, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(position, content.text, content.image, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        // The states follow the control: hover under a free or its own pointer, active while it holds
        // the pointer, focused while it has the keyboard.
        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            Event current = Event.current;
            bool contains = position.Contains(current.mousePosition) && Internal_AnyTouchesOnScreen();
            bool underMouse = contains && GUIClip.enabled;
            bool isHover = underMouse && (GUIUtility.hotControl == controlID || GUIUtility.hotControl == 0);
            if (underMouse)
                GUIUtility.mouseUsed = true;
            bool isActive = GUIUtility.hotControl == controlID && GUI.enabled && contains;
            bool hasKeyboardFocus = GUIUtility.keyboardControl == controlID && GUI.enabled && showKeyboardFocus;
            Internal_Draw(position, content.text, content.image, isHover, isActive, on, hasKeyboardFocus);
        }

        // The cursor's colour while it shows: it blinks at the skin's speed from the last press or
        // key, and a speed of 0 keeps it steady.
        static Color BlinkingCursorColor(GUISettings settings)
        {
            double speed = settings.cursorFlashSpeed;
            if (speed != 0)
            {
                double phase = ((Time.realtimeSinceStartup - (double)Internal_GetCursorFlashOffset()) % speed) / speed;
                if (phase >= 0.5)
                    return new Color(0, 0, 0, 0);
            }
            return settings.cursorColor;
        }

        public void DrawCursor(Rect position, GUIContent content, int controlID, int character)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Apply();
            Internal_DrawCursor(position, content.text, content.image, character,
                                BlinkingCursorColor(GUI.skin.settings));
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        // The keyboard focus shows whether the GUI is enabled or not.
        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter, bool drawSelectionAsComposition)
        {
            GUISettings settings = GUI.skin.settings;
            Color cursorColor = BlinkingCursorColor(settings), selectionColor = settings.selectionColor;
            Internal_DrawWithTextSelection(ref position, content.text, content.image, firstSelectedCharacter,
                                           lastSelectedCharacter, ref cursorColor, ref selectionColor,
                                           position.Contains(Event.current.mousePosition),
                                           controlID == GUIUtility.hotControl, false,
                                           controlID == GUIUtility.keyboardControl && showKeyboardFocus,
                                           drawSelectionAsComposition);
        }

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Apply();
            return Internal_GetCursorPixelPosition(position, content.text, content.image, cursorStringIndex);
        }

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            Apply();
            return Internal_GetCursorStringIndex(position, content.text, content.image, cursorPixelPosition);
        }

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 size;
            Internal_CalcSize(content.text, content.image, out size);
            return size;
        }

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(content.text, content.image, width);
        }

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(content.text, content.image, out minWidth, out maxWidth);
        }

        public Vector2 CalcScreenSize(Vector2 contentSize)
        {
            return new Vector2(m_FixedWidth != 0 ? m_FixedWidth
                                                 : Mathf.Ceil(contentSize.x + m_Padding.left + m_Padding.right),
                               m_FixedHeight != 0 ? m_FixedHeight
                                                  : Mathf.Ceil(contentSize.y + m_Padding.top + m_Padding.bottom));
        }

        public override string ToString() { return "GUIStyle '" + m_Name + "'"; }
    }
}
