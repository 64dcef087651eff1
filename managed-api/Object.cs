using System;

namespace VarurIzorov
{
    // The managed side of an engine object. The engine finds the two fields by name and fills
    // them when it binds the wrapper; the native pointer is cleared when the engine object goes, and
    // from then on the wrapper compares equal to null.
    public partial class Object
    {
#pragma warning disable 649, 169 // written by the engine only
        int m_InstanceID;
        IntPtr m_CachedPtr;
#pragma warning restore 649, 169

        public override bool Equals(object o) { return CompareBaseObjects(this, o as Object); }

        public override int GetHashCode() { return m_InstanceID; }

        public int GetInstanceID() { return m_InstanceID; }

        // The engine is asked only when the answer is not plain here: the same reference is equal
        // whether alive or not, and a wrapper whose pointer is set is alive, so it is no null.
        public static bool operator ==(Object x, Object y)
        {
            if ((object)x == (object)y)
                return true;
            if ((object)y == null ? x.m_CachedPtr != IntPtr.Zero : (object)x == null && y.m_CachedPtr != IntPtr.Zero)
                return false;
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y) { return !(x == y); }

        public static implicit operator bool(Object exists)
        {
            return (object)exists != null && (exists.m_CachedPtr != IntPtr.Zero || !CompareBaseObjects(exists, null));
        }

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The object you want to instantiate at a position is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The object you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        public static void Destroy(Object obj) { Destroy(obj, 0.0f); }

        public static void DestroyImmediate(Object obj) { DestroyImmediate(obj, false); }

        public static void DestroyObject(Object obj) { DestroyObject(obj, 0.0f); }

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects.Length > 0 ? objects[0] : null;
        }

        public static Object[] FindObjectsOfTypeAll(Type type) { return Resources.FindObjectsOfTypeAll(type); }
    }
}
