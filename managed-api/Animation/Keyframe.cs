using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // One key of a float curve, laid out as the engine's key so that curves copy keys bit for bit.
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InSlope;
        float m_OutSlope;

        public Keyframe(float time, float value)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = 0.0f;
            m_OutSlope = 0.0f;
        }

        public Keyframe(float time, float value, float inSlope, float outSlope)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = inSlope;
            m_OutSlope = outSlope;
        }

        public float time
        {
            get {
                return m_Time;
            }
            set {
                m_Time = value;
            }
        }

        public float value
        {
            get {
                return m_Value;
            }
            set {
                m_Value = value;
            }
        }

        public float inSlope
        {
            get {
                return m_InSlope;
            }
            set {
                m_InSlope = value;
            }
        }

        public float outSlope
        {
            get {
                return m_OutSlope;
            }
            set {
                m_OutSlope = value;
            }
        }

        // Kept for scripts that set it; the engine's keys have no slope mode.
        public int slopeMode
        {
            get {
                return 0;
            }
            set {
            }
        }
    }
}
