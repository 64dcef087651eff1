using System;

namespace VarurIzorov
{
    // Assets shipped in the game's resource files, found by path (compared in lower case).
    public sealed partial class Resources
    {
        // An asset of any type at that path.
        public static Object Load(string path) { return Load(path, typeof(Object)); }

        public static Object[] LoadAll(string path) { return LoadAll(path, typeof(Object)); }
    }
}
