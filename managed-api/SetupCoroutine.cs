using System;
using System.Reflection;

namespace VarurIzorov
{
    // Lets the engine call a script method by name with at most one argument, leaving the choice
    // of overload and the conversion of the argument to reflection.
    class SetupCoroutine
    {
        const BindingFlags kInstanceFlags =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        const BindingFlags kStaticFlags =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

        public static object InvokeMember(object target, string methodName, object argument)
        {
            return target.GetType().InvokeMember(methodName, kInstanceFlags, null, target, Arguments(argument), null,
                                                 null, null);
        }

        public static object InvokeStatic(Type klass, string methodName, object argument)
        {
            return klass.InvokeMember(methodName, kStaticFlags, null, null, Arguments(argument), null, null, null);
        }

        static object[] Arguments(object argument) { return argument == null ? null : new object[] { argument }; }
    }
}
