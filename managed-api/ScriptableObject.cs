using System;

namespace VarurIzorov
{
    // The base of script classes that are assets rather than components.
    public partial class ScriptableObject : Object
    {
        public static ScriptableObject CreateInstance(Type type) { return CreateInstanceFromType(type); }

        public static T CreateInstance<T>()
            where T : ScriptableObject { return (T)CreateInstance(typeof(T)); }
    }
}
