using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // A tyre's force against its slip: rising to the extremum, then falling to the asymptote, the whole
    // curve scaled by the stiffness factor. The engine reads and writes it whole, in this order.
    [StructLayout(LayoutKind.Sequential)]
    public struct WheelFrictionCurve
    {
        float m_ExtremumSlip;
        float m_ExtremumValue;
        float m_AsymptoteSlip;
        float m_AsymptoteValue;
        float m_StiffnessFactor;

        public float extremumSlip
        {
            get {
                return m_ExtremumSlip;
            }
            set {
                m_ExtremumSlip = value;
            }
        }

        public float extremumValue
        {
            get {
                return m_ExtremumValue;
            }
            set {
                m_ExtremumValue = value;
            }
        }

        public float asymptoteSlip
        {
            get {
                return m_AsymptoteSlip;
            }
            set {
                m_AsymptoteSlip = value;
            }
        }

        public float asymptoteValue
        {
            get {
                return m_AsymptoteValue;
            }
            set {
                m_AsymptoteValue = value;
            }
        }

        public float stiffnessFactor
        {
            get {
                return m_StiffnessFactor;
            }
            set {
                m_StiffnessFactor = value;
            }
        }
    }
}
