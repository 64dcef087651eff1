using System.Collections;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // What "OnCollisionEnter", "OnCollisionStay" and "OnCollisionExit" tell a script about the other
    // party of a contact. The engine makes one for each receiving script and writes the fields
    // itself, in this order; enumerating it visits the contacts.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision : IEnumerable
    {
        Vector3 m_RelativeVelocity;
        Rigidbody m_Rigidbody;
        Collider m_Collider;
        ContactPoint[] m_Contacts;

        public Vector3 relativeVelocity
        {
            get {
                return m_RelativeVelocity;
            }
        }
        public Vector3 relativeVelocityAlias
        {
            get {
                return m_RelativeVelocity;
            }
        }
        public Rigidbody rigidbody
        {
            get {
                return m_Rigidbody;
            }
        }
        public Collider collider
        {
            get {
                return m_Collider;
            }
        }
        public ContactPoint[] contacts
        {
            get {
                return m_Contacts;
            }
        }
        public Vector3 zeroForce
        {
            get {
                return Vector3.zero;
            }
        }

        // The other party's body when it has a live one, else its collider.
        public Component other
        {
            get {
                return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider;
            }
        }
        public Transform transform
        {
            get {
                return other.transform;
            }
        }
        public GameObject gameObject
        {
            get {
                return other.gameObject;
            }
        }

        public IEnumerator GetEnumerator() { return m_Contacts.GetEnumerator(); }
    }
}
