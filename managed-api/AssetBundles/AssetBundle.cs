using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A loaded archive of assets, found by name (compared in lower case) and type: a game object
    // asked for as a component type gives that component. Loading an asset reads what it needs first.
    public sealed class AssetBundle : Object
    {
        // A web stream file held in memory, built in the background.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AssetBundleCreateRequest CreateFromMemory(byte[] binary);

        // An uncompressed bundle file, read where it lies; null when it cannot be loaded.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AssetBundle CreateFromFile(string path);

        public extern Object mainAsset
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Contains(string name);

        public Object Load(string name)
        {
            return Load(name, typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object Load(string name, Type type);

        // Reads the asset's dependencies in the background; the request's asset is then at hand.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AssetBundleRequest LoadAsync(string name, Type type);

        public Object[] LoadAll()
        {
            return LoadAll(typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object[] LoadAll(Type type);

        // Unloads the bundle's files; with true, every object loaded from them goes too.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Unload(bool unloadAllLoadedObjects);
    }
}
