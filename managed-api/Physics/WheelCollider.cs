using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A vehicle's wheel on the rigid body it belongs to: a suspension of a spring along the transform's
    // down axis and a tyre with a forward and a sideways friction curve, driven by motor and brake
    // torque and steered. Every value lives in the engine's wheel collider.
    public class WheelCollider : Collider
    {
        // In the collider's local space.
        public Vector3 center
        {
            get
            {
                Vector3 value = new Vector3();
                INTERNAL_get_center(out value);
                return value;
            }
            set { INTERNAL_set_center(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_center(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_center(ref Vector3 value);

        public extern float radius
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // How far the wheel travels down from its centre.
        public extern float suspensionDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public JointSpring suspensionSpring
        {
            get
            {
                JointSpring value = new JointSpring();
                INTERNAL_get_suspensionSpring(out value);
                return value;
            }
            set { INTERNAL_set_suspensionSpring(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_suspensionSpring(out JointSpring value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_suspensionSpring(ref JointSpring value);

        // At least 0.00001.
        public extern float mass
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public WheelFrictionCurve forwardFriction
        {
            get
            {
                WheelFrictionCurve value = new WheelFrictionCurve();
                INTERNAL_get_forwardFriction(out value);
                return value;
            }
            set { INTERNAL_set_forwardFriction(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_forwardFriction(out WheelFrictionCurve value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_forwardFriction(ref WheelFrictionCurve value);

        public WheelFrictionCurve sidewaysFriction
        {
            get
            {
                WheelFrictionCurve value = new WheelFrictionCurve();
                INTERNAL_get_sidewaysFriction(out value);
                return value;
            }
            set { INTERNAL_set_sidewaysFriction(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_sidewaysFriction(out WheelFrictionCurve value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_sidewaysFriction(ref WheelFrictionCurve value);

        // The three below live in the physics engine's wheel only: without it they read 0 and
        // writes are lost.
        public extern float motorTorque
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float brakeTorque
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Degrees.
        public extern float steerAngle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool isGrounded
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Leaves hit as it was when the wheel touches nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetGroundHit(out WheelHit hit);

        // Revolutions per minute; 0 without the physics engine's wheel.
        public extern float rpm
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
