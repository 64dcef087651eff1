using System;
using System.IO;
using System.Reflection;

namespace VarurIzorov
{
    // Installs the engine's log writer as the console's output.
    class LogWriterSetup
    {
        public static void Install() { Console.SetOut(new ZiruzLogWriter()); }
    }

    // Loads a class of one of the game's own assemblies, those beside the engine assembly in the
    // managed folder. Names come from scripts, so a name that is no plain assembly name, or one of
    // an assembly that does not lie there, loads nothing: the class libraries and files elsewhere
    // stay out of reach.
    class TypeLoader
    {
        public static Type LoadType(string typeName, string assemblyName)
        {
            try
            {
                if (string.IsNullOrEmpty(typeName) || !IsPlainName(assemblyName))
                    return null;
                string folder = Path.GetDirectoryName(typeof(TypeLoader).Assembly.Location);
                string path = Path.Combine(folder, assemblyName + ".dll");
                if (!File.Exists(path))
                    return null;
                foreach (Assembly loaded in AppDomain.CurrentDomain.GetAssemblies())
                    if (loaded.GetName().Name == assemblyName && SameFile(loaded.Location, path))
                        return loaded.GetType(typeName, false);
                return Assembly.LoadFrom(path).GetType(typeName, false);
            }
            catch (Exception)
            {
                return null;
            }
        }

        static bool IsPlainName(string name)
        {
            return !string.IsNullOrEmpty(name) && name.IndexOfAny(new[] { '/', '\\', ':', ',' }) < 0 && name != "." &&
                   name != "..";
        }

        static bool SameFile(string a, string b)
        {
            return !string.IsNullOrEmpty(a) && Path.GetFullPath(a) == Path.GetFullPath(b);
        }
    }

    // Asks the game's check, a public static method of its class "ExternalCheckReceiver" in
    // Assembly-CSharp, with a text and two numbers.
    class ExternalCheck
    {
        const string kClassName = "ExternalCheckReceiver";
        const string kAssemblyName = "Assembly-CSharp";
        const string kMethodName = "Check";

        public static MethodInfo FindMethod(string methodName)
        {
            Type type = TypeLoader.LoadType(kClassName, kAssemblyName);
            if (type == null)
                throw new ZiruzException("The external check's class " + kClassName + " was not found.");
            MethodInfo method = type.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static);
            if (method == null)
                throw new ZiruzException("The external check has no method " + methodName);
            return method;
        }

        public static bool Call(string text, int first, int second)
        {
            return (bool)FindMethod(kMethodName).Invoke(null, new object[] { text, first, second });
        }

        public static bool Call(string text, int first) { return Call(text, first, 3000); }
    }
}
