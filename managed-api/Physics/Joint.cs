using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The base of the joints: ties the rigid body of its game object to the connected body, or to
    // the world. Every value lives in the engine's joint; anchor and axis are in the game object's
    // local space.
    public class Joint : Component
    {
        // Null ties the body to the world.
        public extern Rigidbody connectedBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Vector3 axis
        {
            get
            {
                Vector3 value = new Vector3();
                INTERNAL_get_axis(out value);
                return value;
            }
            set { INTERNAL_set_axis(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_axis(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_axis(ref Vector3 value);

        public Vector3 anchor
        {
            get
            {
                Vector3 value = new Vector3();
                INTERNAL_get_anchor(out value);
                return value;
            }
            set { INTERNAL_set_anchor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_anchor(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_anchor(ref Vector3 value);

        // Positive infinity: never breaks.
        public extern float breakForce
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Positive infinity: never breaks.
        public extern float breakTorque
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
