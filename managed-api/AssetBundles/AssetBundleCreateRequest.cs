using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The building of a bundle from memory; its bundle is null until it is done, and after a failure.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        AssetBundleCreateRequest()
        {
        }

        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
