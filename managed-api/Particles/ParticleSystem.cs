using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The module-based particle system; by default its control methods also reach the systems on
    // its descendants.
    public sealed partial class ParticleSystem : Component
    {
        // One particle as the engine stores it, 80 bytes; rotations are radians inside and degrees
        // through the properties.
        [StructLayout(LayoutKind.Sequential)]
        public struct Particle
        {
            private Vector3 m_Position;
            private Vector3 m_Velocity;
            private Vector3 m_AnimatedVelocity;
            private Vector3 m_AxisOfRotation;
            private float m_Rotation;
            private float m_AngularVelocity;
            private float m_Size;
            private Color32 m_Color;
            private float m_RandomValue;
            private float m_Lifetime;
            private float m_StartLifetime;
            private float m_EmitAccumulator;

            public Vector3 position
            {
                get {
                    return m_Position;
                }
                set {
                    m_Position = value;
                }
            }
            public Vector3 velocity
            {
                get {
                    return m_Velocity;
                }
                set {
                    m_Velocity = value;
                }
            }
            public float lifetime
            {
                get {
                    return m_Lifetime;
                }
                set {
                    m_Lifetime = value;
                }
            }
            public float startLifetime
            {
                get {
                    return m_StartLifetime;
                }
                set {
                    m_StartLifetime = value;
                }
            }
            public float size
            {
                get {
                    return m_Size;
                }
                set {
                    m_Size = value;
                }
            }
            public float rotation
            {
                get {
                    return (float)(m_Rotation * 57.29578f);
                }
                set {
                    m_Rotation = (float)(value * 0.017453292f);
                }
            }
            public float angularVelocity
            {
                get {
                    return (float)(m_AngularVelocity * 57.29578f);
                }
                set {
                    m_AngularVelocity = (float)(value * 0.017453292f);
                }
            }
            public Color32 color
            {
                get {
                    return m_Color;
                }
                set {
                    m_Color = value;
                }
            }
            public float randomValue
            {
                get {
                    return m_RandomValue;
                }
                set {
                    m_RandomValue = value;
                }
            }
        }

        public ParticleSystem() {}

        public Color startColor
        {
            get {
                Color value = new Color();
                INTERNAL_get_startColor(out value);
                return value;
            }
            set {
                INTERNAL_set_startColor(ref value);
            }
        }

        public void Simulate(float t) { Simulate(t, true); }
        public void Simulate(float t, bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Simulate(t);
                return;
            }
            foreach (ParticleSystem system in CollectParticleSystems(this))
                system.Internal_Simulate(t);
        }

        public void Play() { Play(true); }
        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play();
                return;
            }
            foreach (ParticleSystem system in CollectParticleSystems(this))
                system.Internal_Play();
        }

        public void Stop() { Stop(true); }
        public void Stop(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Stop();
                return;
            }
            foreach (ParticleSystem system in CollectParticleSystems(this))
                system.Internal_Stop();
        }

        public void Pause() { Pause(true); }
        public void Pause(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Pause();
                return;
            }
            foreach (ParticleSystem system in CollectParticleSystems(this))
                system.Internal_Pause();
        }

        public void Clear() { Clear(true); }
        public void Clear(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Clear();
                return;
            }
            foreach (ParticleSystem system in CollectParticleSystems(this))
                system.Internal_Clear();
        }

        public bool IsAlive() { return IsAlive(true); }
        public bool IsAlive(bool withChildren)
        {
            if (!withChildren)
                return Internal_IsAlive();
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; ++i)
                if (systems[i].Internal_IsAlive())
                    return true;
            return false;
        }

        // The root and the systems below it, depth first in child order; a child without a system
        // ends the walk down that branch. Null for a dead root.
        static ParticleSystem[] CollectParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> list = new List<ParticleSystem>();
            list.Add(root);
            CollectChildParticleSystems(root.transform, list);
            return list.ToArray();
        }

        static void CollectChildParticleSystems(Transform transform, List<ParticleSystem> list)
        {
            for (int i = 0; i < transform.childCount; ++i)
            {
                Transform child = transform.GetChild(i);
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system != null)
                {
                    list.Add(system);
                    CollectChildParticleSystems(child, list);
                }
            }
        }
    }
}
