using System;

namespace VarurIzorov
{
    // How a style looks in one of its states: a background and a text colour.
    [Serializable]
    public class GUIStyleState
    {
        [SerializeField]
        Texture2D m_Background;
        [SerializeField]
        Color m_TextColor = new Color(0, 0, 0, 1);
        // The style that owns the state hears of every change.
        internal GUIStyle m_Owner;

        public Texture2D background
        {
            get {
                return m_Background;
            }
            set {
                m_Background = value;
                Changed();
            }
        }
        public Color textColor
        {
            get {
                return m_TextColor;
            }
            set {
                m_TextColor = value;
                Changed();
            }
        }

        public void Assign(GUIStyleState other)
        {
            m_Background = other.m_Background;
            m_TextColor = other.m_TextColor;
            Changed();
        }

        void Changed()
        {
            if (m_Owner != null)
                m_Owner.Apply();
        }
    }
}
