namespace VarurIzorov
{
    // How a control is laid out: its edge offsets, fixed sizes and stretching. The style owns its
    // offsets; setting one copies the values in.
    public partial class GUIStyle
    {
        string m_Name = "";
        readonly RectOffset m_Border = new RectOffset();
        readonly RectOffset m_Padding = new RectOffset();
        readonly RectOffset m_Margin = new RectOffset();
        readonly RectOffset m_Overflow = new RectOffset();
        float m_FixedWidth;
        float m_FixedHeight;
        bool m_StretchWidth = true;
        bool m_StretchHeight;

        static GUIStyle s_None;

        public GUIStyle() {}

        public GUIStyle(GUIStyle other)
        {
            m_Name = other.m_Name;
            m_Border.Assign(other.m_Border);
            m_Padding.Assign(other.m_Padding);
            m_Margin.Assign(other.m_Margin);
            m_Overflow.Assign(other.m_Overflow);
            m_FixedWidth = other.m_FixedWidth;
            m_FixedHeight = other.m_FixedHeight;
            m_StretchWidth = other.m_StretchWidth;
            m_StretchHeight = other.m_StretchHeight;
        }

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        public string name { get { return m_Name; } set { m_Name = value; } }
        public RectOffset border { get { return m_Border; } set { m_Border.Assign(value); } }
        public RectOffset padding { get { return m_Padding; } set { m_Padding.Assign(value); } }
        public RectOffset margin { get { return m_Margin; } set { m_Margin.Assign(value); } }
        public RectOffset overflow { get { return m_Overflow; } set { m_Overflow.Assign(value); } }
        public float fixedWidth { get { return m_FixedWidth; } set { m_FixedWidth = value; } }
        public float fixedHeight { get { return m_FixedHeight; } set { m_FixedHeight = value; } }
        public bool stretchWidth { get { return m_StretchWidth; } set { m_StretchWidth = value; } }
        public bool stretchHeight { get { return m_StretchHeight; } set { m_StretchHeight = value; } }

        public override string ToString()
        {
            return "GUIStyle '" + m_Name + "'";
        }
    }
}
