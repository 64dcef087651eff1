using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A sphere about its centre in the collider's local space, scaled by the largest axis of the transform.
    public class SphereCollider : Collider
    {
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
    }
}
