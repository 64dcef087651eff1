using System;

namespace VarurIzorov
{
    // A skin's text-editing settings.
    [Serializable]
    public sealed partial class GUISettings
    {
        [SerializeField]
        bool m_DoubleClickSelectsWord = true;
        [SerializeField]
        bool m_TripleClickSelectsLine = true;
        [SerializeField]
        Color m_CursorColor = Color.white;
        [SerializeField]
        float m_CursorFlashSpeed = -1;
        [SerializeField]
        Color m_SelectionColor = new Color(0.5f, 0.5f, 1, 1);

        public bool doubleClickSelectsWord
        {
            get {
                return m_DoubleClickSelectsWord;
            }
            set {
                m_DoubleClickSelectsWord = value;
            }
        }
        public bool tripleClickSelectsLine
        {
            get {
                return m_TripleClickSelectsLine;
            }
            set {
                m_TripleClickSelectsLine = value;
            }
        }
        public Color cursorColor
        {
            get {
                return m_CursorColor;
            }
            set {
                m_CursorColor = value;
            }
        }
        public Color selectionColor
        {
            get {
                return m_SelectionColor;
            }
            set {
                m_SelectionColor = value;
            }
        }

        // Seconds per blink; a negative or undefined speed is the platform's.
        public float cursorFlashSpeed
        {
            get {
                return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed();
            }
            set {
                m_CursorFlashSpeed = value;
            }
        }
    }
}
