using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The building of a bundle from memory; its bundle is null until it is done, and after a failure.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AssetBundleCreateRequest : AsyncOperation
    {
        AssetBundleCreateRequest() {}
    }
}
