using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // One point where two colliders touch, seen from the object that receives the collision. The
    // engine writes the fields itself, in this order.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        Collider m_ThisCollider;
        Collider m_OtherCollider;

        public Vector3 point
        {
            get {
                return m_Point;
            }
        }
        public Vector3 normal
        {
            get {
                return m_Normal;
            }
        }
        public Collider thisCollider
        {
            get {
                return m_ThisCollider;
            }
        }
        public Collider otherCollider
        {
            get {
                return m_OtherCollider;
            }
        }
    }
}
