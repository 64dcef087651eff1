using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // Which targets a drive pursues: a bit set the physics engine takes as its drive type.
    public enum JointDriveMode
    {
        None = 0,
        Position = 1,
        Velocity = 2,
        PositionAndVelocity = 3,
    }

    // The joint records below are read and written whole by the engine, so their fields lie in the
    // engine's order.

    // A hinge's motor; speeds in degrees per second.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointMotor
    {
        float m_TargetVelocity;
        float m_Force;
        // A whole word, as the engine keeps it: no byte of it is ever left undefined.
        int m_FreeSpin;

        public float targetVelocity
        {
            get {
                return m_TargetVelocity;
            }
            set {
                m_TargetVelocity = value;
            }
        }

        public float force
        {
            get {
                return m_Force;
            }
            set {
                m_Force = value;
            }
        }

        public bool freeSpin
        {
            get {
                return m_FreeSpin != 0;
            }
            set {
                m_FreeSpin = value ? 1 : 0;
            }
        }
    }

    // On a hinge, targetPosition is an angle in degrees.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }

    // A hinge's angle range in degrees. The hardness of each end travels with the record but no
    // member reaches it: a record read from a joint and assigned back keeps the joint's hardness.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointLimits
    {
        float m_Min;
        float m_MinBounce;
        float m_MinHardness;
        float m_Max;
        float m_MaxBounce;
        float m_MaxHardness;

        public float min
        {
            get {
                return m_Min;
            }
            set {
                m_Min = value;
            }
        }

        public float minBounce
        {
            get {
                return m_MinBounce;
            }
            set {
                m_MinBounce = value;
            }
        }

        public float max
        {
            get {
                return m_Max;
            }
            set {
                m_Max = value;
            }
        }

        public float maxBounce
        {
            get {
                return m_MaxBounce;
            }
            set {
                m_MaxBounce = value;
            }
        }
    }

    // An angle in degrees for the angular limits, a distance for the linear one, softened by a spring.
    [StructLayout(LayoutKind.Sequential)]
    public struct SoftJointLimit
    {
        float m_Limit;
        float m_Bounciness;
        float m_Spring;
        float m_Damper;

        public float limit
        {
            get {
                return m_Limit;
            }
            set {
                m_Limit = value;
            }
        }

        public float spring
        {
            get {
                return m_Spring;
            }
            set {
                m_Spring = value;
            }
        }

        public float damper
        {
            get {
                return m_Damper;
            }
            set {
                m_Damper = value;
            }
        }

        public float bounciness
        {
            get {
                return m_Bounciness;
            }
            set {
                m_Bounciness = value;
            }
        }

        // The old name of bounciness.
        public float bouncyness
        {
            get {
                return m_Bounciness;
            }
            set {
                m_Bounciness = value;
            }
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct JointDrive
    {
        JointDriveMode m_Mode;
        float m_PositionSpring;
        float m_PositionDamper;
        float m_MaximumForce;

        public JointDriveMode mode
        {
            get {
                return m_Mode;
            }
            set {
                m_Mode = value;
            }
        }

        public float positionSpring
        {
            get {
                return m_PositionSpring;
            }
            set {
                m_PositionSpring = value;
            }
        }

        public float positionDamper
        {
            get {
                return m_PositionDamper;
            }
            set {
                m_PositionDamper = value;
            }
        }

        public float maximumForce
        {
            get {
                return m_MaximumForce;
            }
            set {
                m_MaximumForce = value;
            }
        }
    }
}
