using System;

namespace VarurIzorov
{
    // Four whole-pixel edge distances: a style's border, margin, padding or overflow.
    [Serializable]
    public class RectOffset
    {
        [SerializeField]
        int m_Left;
        [SerializeField]
        int m_Right;
        [SerializeField]
        int m_Top;
        [SerializeField]
        int m_Bottom;
        // The style that owns the offset hears of every change.
        internal GUIStyle m_Owner;

        public RectOffset() {}

        public RectOffset(int left, int right, int top, int bottom)
        {
            m_Left = left;
            m_Right = right;
            m_Top = top;
            m_Bottom = bottom;
        }

        public int left
        {
            get {
                return m_Left;
            }
            set {
                m_Left = value;
                Changed();
            }
        }
        public int right
        {
            get {
                return m_Right;
            }
            set {
                m_Right = value;
                Changed();
            }
        }
        public int top
        {
            get {
                return m_Top;
            }
            set {
                m_Top = value;
                Changed();
            }
        }
        public int bottom
        {
            get {
                return m_Bottom;
            }
            set {
                m_Bottom = value;
                Changed();
            }
        }
        public int horizontal
        {
            get {
                return m_Left + m_Right;
            }
        }
        public int vertical
        {
            get {
                return m_Top + m_Bottom;
            }
        }

        public Rect Add(Rect rect)
        {
            return new Rect(rect.x - m_Left, rect.y - m_Top, rect.width + m_Left + m_Right,
                            rect.height + m_Top + m_Bottom);
        }

        public Rect Remove(Rect rect)
        {
            return new Rect(rect.x + m_Left, rect.y + m_Top, rect.width - m_Left - m_Right,
                            rect.height - m_Top - m_Bottom);
        }

        public void Assign(RectOffset offset)
        {
            m_Left = offset.m_Left;
            m_Right = offset.m_Right;
            m_Top = offset.m_Top;
            m_Bottom = offset.m_Bottom;
            Changed();
        }

        void Changed()
        {
            if (m_Owner != null)
                m_Owner.Apply();
        }

        public override string ToString()
        {
            return string.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", m_Left, m_Right, m_Top, m_Bottom);
        }
    }
}
