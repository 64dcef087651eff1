using System.Collections.Generic;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    // Keeps every hit its controller reports; may disable the controller or try to destroy the hit
    // object at once from inside the message.
    public class HitRecorder : MonoBehaviour
    {
        public readonly List<ControllerColliderHit> hits = new List<ControllerColliderHit>();
        public bool disableOnHit;
        public bool destroyImmediatelyOnHit;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
            if (disableOnHit)
                hit.controller.enabled = false;
            if (destroyImmediatelyOnHit)
                DestroyImmediate(hit.gameObject);
        }
    }

    // Keeps the impulse of every joint of its game object that breaks.
    public class JointBreakRecorder : MonoBehaviour
    {
        public readonly List<float> impulses = new List<float>();

        void OnJointBreak(float impulse) { impulses.Add(impulse); }
    }

    // Keeps the collisions its game object enters.
    public class CollisionRecorder : MonoBehaviour
    {
        public readonly List<Collision> entered = new List<Collision>();

        void OnCollisionEnter(Collision collision) { entered.Add(collision); }
    }
}
