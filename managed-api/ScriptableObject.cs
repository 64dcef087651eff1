using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The base of script classes that are assets rather than components.
    public class ScriptableObject : Object
    {
        // Made with new, the object is still bound to an engine object, with a warning: CreateInstance
        // is the way.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern ScriptableObject();

        public void SetDirty()
        {
            INTERNAL_CALL_SetDirty(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetDirty(ScriptableObject self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ScriptableObject CreateInstance(string className);

        public static ScriptableObject CreateInstance(Type type)
        {
            return CreateInstanceFromType(type);
        }

        public static T CreateInstance<T>() where T : ScriptableObject
        {
            return (T)CreateInstance(typeof(T));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ScriptableObject CreateInstanceFromType(Type type);
    }
}
