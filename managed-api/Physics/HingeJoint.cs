using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Rotation about the axis only, with an optional limit pair, spring and motor. Angles in degrees.
    public class HingeJoint : Joint
    {
        public JointMotor motor
        {
            get
            {
                JointMotor value = new JointMotor();
                INTERNAL_get_motor(out value);
                return value;
            }
            set { INTERNAL_set_motor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_motor(out JointMotor value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_motor(ref JointMotor value);

        public JointLimits limits
        {
            get
            {
                JointLimits value = new JointLimits();
                INTERNAL_get_limits(out value);
                return value;
            }
            set { INTERNAL_set_limits(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_limits(out JointLimits value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_limits(ref JointLimits value);

        public JointSpring spring
        {
            get
            {
                JointSpring value = new JointSpring();
                INTERNAL_get_spring(out value);
                return value;
            }
            set { INTERNAL_set_spring(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_spring(out JointSpring value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_spring(ref JointSpring value);

        public extern bool useMotor
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool useLimits
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool useSpring
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Degrees per second; 0 while the physics engine has no joint.
        public extern float velocity
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Degrees; 0 while the physics engine has no joint.
        public extern float angle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
