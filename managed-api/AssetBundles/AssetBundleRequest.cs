using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The background reading of a bundle asset's dependencies. Its asset is loaded from the bundle
    // each time it is read, at once, whether the reading is done or not.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
#pragma warning disable 649 // written by the engine
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;
#pragma warning restore 649

        AssetBundleRequest() {}

        public Object asset
        {
            get {
                return m_AssetBundle.Load(m_Path, m_Type);
            }
        }
    }
}
