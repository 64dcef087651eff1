using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The managed side of an engine object. The engine finds the two fields by name and fills
    // them when it binds the wrapper; the native pointer is cleared when the engine object goes.
    public class Object
    {
#pragma warning disable 649, 169 // written by the engine only
        int m_InstanceID;
        IntPtr m_CachedPtr;
#pragma warning restore 649, 169

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj);
    }
}
