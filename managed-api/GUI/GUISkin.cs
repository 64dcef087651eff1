using System;
using System.Collections;
using System.Collections.Generic;

namespace VarurIzorov
{
    // The look of every built-in control: a font, twenty named styles, custom styles and the text
    // settings. One skin is current in a GUI pass; styles are found in it by name, whatever the case.
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField]
        Font m_Font;
        [SerializeField]
        GUIStyle m_box;
        [SerializeField]
        GUIStyle m_button;
        [SerializeField]
        GUIStyle m_toggle;
        [SerializeField]
        GUIStyle m_label;
        [SerializeField]
        GUIStyle m_textField;
        [SerializeField]
        GUIStyle m_textArea;
        [SerializeField]
        GUIStyle m_window;
        [SerializeField]
        GUIStyle m_horizontalSlider;
        [SerializeField]
        GUIStyle m_horizontalSliderThumb;
        [SerializeField]
        GUIStyle m_verticalSlider;
        [SerializeField]
        GUIStyle m_verticalSliderThumb;
        [SerializeField]
        GUIStyle m_horizontalScrollbar;
        [SerializeField]
        GUIStyle m_horizontalScrollbarThumb;
        [SerializeField]
        GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField]
        GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField]
        GUIStyle m_verticalScrollbar;
        [SerializeField]
        GUIStyle m_verticalScrollbarThumb;
        [SerializeField]
        GUIStyle m_verticalScrollbarUpButton;
        [SerializeField]
        GUIStyle m_verticalScrollbarDownButton;
        [SerializeField]
        GUIStyle m_ScrollView;
        [SerializeField]
        internal GUIStyle[] m_CustomStyles;
        [SerializeField]
        GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> m_Styles;

        static GUIStyle s_Error;
        internal static GUISkin current;

        public GUISkin() { m_CustomStyles = new GUIStyle[1]; }

        public Font font
        {
            get {
                return m_Font;
            }
            set {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                BuildStyleCache();
            }
        }

        public GUIStyle box
        {
            get {
                return m_box;
            }
            set {
                m_box = value;
                BuildStyleCache();
            }
        }
        public GUIStyle label
        {
            get {
                return m_label;
            }
            set {
                m_label = value;
                BuildStyleCache();
            }
        }
        public GUIStyle textField
        {
            get {
                return m_textField;
            }
            set {
                m_textField = value;
                BuildStyleCache();
            }
        }
        public GUIStyle textArea
        {
            get {
                return m_textArea;
            }
            set {
                m_textArea = value;
                BuildStyleCache();
            }
        }
        public GUIStyle button
        {
            get {
                return m_button;
            }
            set {
                m_button = value;
                BuildStyleCache();
            }
        }
        public GUIStyle toggle
        {
            get {
                return m_toggle;
            }
            set {
                m_toggle = value;
                BuildStyleCache();
            }
        }
        public GUIStyle window
        {
            get {
                return m_window;
            }
            set {
                m_window = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalSlider
        {
            get {
                return m_horizontalSlider;
            }
            set {
                m_horizontalSlider = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalSliderThumb
        {
            get {
                return m_horizontalSliderThumb;
            }
            set {
                m_horizontalSliderThumb = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalSlider
        {
            get {
                return m_verticalSlider;
            }
            set {
                m_verticalSlider = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalSliderThumb
        {
            get {
                return m_verticalSliderThumb;
            }
            set {
                m_verticalSliderThumb = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalScrollbar
        {
            get {
                return m_horizontalScrollbar;
            }
            set {
                m_horizontalScrollbar = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalScrollbarThumb
        {
            get {
                return m_horizontalScrollbarThumb;
            }
            set {
                m_horizontalScrollbarThumb = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalScrollbarLeftButton
        {
            get {
                return m_horizontalScrollbarLeftButton;
            }
            set {
                m_horizontalScrollbarLeftButton = value;
                BuildStyleCache();
            }
        }
        public GUIStyle horizontalScrollbarRightButton
        {
            get {
                return m_horizontalScrollbarRightButton;
            }
            set {
                m_horizontalScrollbarRightButton = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalScrollbar
        {
            get {
                return m_verticalScrollbar;
            }
            set {
                m_verticalScrollbar = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalScrollbarThumb
        {
            get {
                return m_verticalScrollbarThumb;
            }
            set {
                m_verticalScrollbarThumb = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalScrollbarUpButton
        {
            get {
                return m_verticalScrollbarUpButton;
            }
            set {
                m_verticalScrollbarUpButton = value;
                BuildStyleCache();
            }
        }
        public GUIStyle verticalScrollbarDownButton
        {
            get {
                return m_verticalScrollbarDownButton;
            }
            set {
                m_verticalScrollbarDownButton = value;
                BuildStyleCache();
            }
        }
        public GUIStyle scrollView
        {
            get {
                return m_ScrollView;
            }
            set {
                m_ScrollView = value;
                BuildStyleCache();
            }
        }
        public GUIStyle[] customStyles
        {
            get {
                return m_CustomStyles;
            }
            set {
                m_CustomStyles = value;
                BuildStyleCache();
            }
        }
        public GUISettings settings
        {
            get {
                return m_Settings;
            }
        }

        // The style of names no style carries: red text, stretching in height.
        public static GUIStyle error
        {
            get {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        // Fills the empty slots, names each slot's style by its key, and maps the keys and the custom
        // styles' lower-case names to their styles; custom styles shadow built-in keys.
        internal void BuildStyleCache()
        {
            GUIStyle[] slots = {
                m_box = m_box ?? new GUIStyle(),
                m_button = m_button ?? new GUIStyle(),
                m_toggle = m_toggle ?? new GUIStyle(),
                m_label = m_label ?? new GUIStyle(),
                m_window = m_window ?? new GUIStyle(),
                m_textField = m_textField ?? new GUIStyle(),
                m_textArea = m_textArea ?? new GUIStyle(),
                m_horizontalSlider = m_horizontalSlider ?? new GUIStyle(),
                m_horizontalSliderThumb = m_horizontalSliderThumb ?? new GUIStyle(),
                m_verticalSlider = m_verticalSlider ?? new GUIStyle(),
                m_verticalSliderThumb = m_verticalSliderThumb ?? new GUIStyle(),
                m_horizontalScrollbar = m_horizontalScrollbar ?? new GUIStyle(),
                m_horizontalScrollbarThumb = m_horizontalScrollbarThumb ?? new GUIStyle(),
                m_horizontalScrollbarLeftButton = m_horizontalScrollbarLeftButton ?? new GUIStyle(),
                m_horizontalScrollbarRightButton = m_horizontalScrollbarRightButton ?? new GUIStyle(),
                m_verticalScrollbar = m_verticalScrollbar ?? new GUIStyle(),
                m_verticalScrollbarThumb = m_verticalScrollbarThumb ?? new GUIStyle(),
                m_verticalScrollbarUpButton = m_verticalScrollbarUpButton ?? new GUIStyle(),
                m_verticalScrollbarDownButton = m_verticalScrollbarDownButton ?? new GUIStyle(),
                m_ScrollView = m_ScrollView ?? new GUIStyle(),
            };
            m_Styles = new Dictionary<string, GUIStyle>();
            for (int i = 0; i < slots.Length; ++i)
            {
                m_Styles[s_Keys[i]] = slots[i];
                slots[i].name = s_Keys[i];
            }
            if (m_CustomStyles != null)
                foreach (GUIStyle style in m_CustomStyles)
                    if (style != null)
                        m_Styles[style.name.ToLower()] = style;
            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        static readonly string[] s_Keys = {
            "box",
            "button",
            "toggle",
            "label",
            "window",
            "textfield",
            "textarea",
            "horizontalslider",
            "horizontalsliderthumb",
            "verticalslider",
            "verticalsliderthumb",
            "horizontalscrollbar",
            "horizontalscrollbarthumb",
            "horizontalscrollbarleftbutton",
            "horizontalscrollbarrightbutton",
            "verticalscrollbar",
            "verticalscrollbarthumb",
            "verticalscrollbarupbutton",
            "verticalscrollbardownbutton",
            "scrollview",
        };

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("The GUI skin to find a style in has been destroyed.");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            return m_Styles.TryGetValue(styleName.ToLower(), out style) ? style : null;
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (Event.current != null ? Event.current.type.ToString() : "outside a GUI event"));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
        }

        // A loaded skin's styles took their values without passing them on: each copies them into
        // its native record now.
        void OnEnable()
        {
            m_Styles = null;
            BuildStyleCache();
            foreach (GUIStyle style in m_Styles.Values)
                style.Loaded();
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
