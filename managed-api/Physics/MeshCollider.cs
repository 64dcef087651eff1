using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A collider of a mesh's triangles, or of their convex hull.
    public class MeshCollider : Collider
    {
        public extern bool convex
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool smoothSphereCollisions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
