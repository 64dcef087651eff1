using System.Runtime.CompilerServices;

namespace VarurIzorovInternal
{
    public sealed class Reproduction
    {
        // Only internal development builds capture; this one raises ZiruzException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}
