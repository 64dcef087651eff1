using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Assets shipped in the game's resource files, found by path (compared in lower case).
    public sealed class Resources
    {
        // An asset of any type at that path.
        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        // The assets at the path and below it as a folder.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] LoadAll(string path, Type systemTypeInstance);

        // Every loaded object of the type: scene objects, assets and objects not to be saved.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object GetBuiltinResource(Type type, string path);

        // Only the editor finds assets by their project path.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object LoadAssetAtPath(string assetPath, Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);

        // Queues the unloading of every asset that nothing references, neither an engine object nor a
        // managed variable; it runs between the background loader's loads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}
