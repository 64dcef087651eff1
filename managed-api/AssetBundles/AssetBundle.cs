using System;

namespace VarurIzorov
{
    // A loaded archive of assets, found by name (compared in lower case) and type: a game object
    // asked for as a component type gives that component. Loading an asset reads what it needs first.
    public sealed partial class AssetBundle : Object
    {
        public Object Load(string name) { return Load(name, typeof(Object)); }

        public Object[] LoadAll() { return LoadAll(typeof(Object)); }
    }
}
