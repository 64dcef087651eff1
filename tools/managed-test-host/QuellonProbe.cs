using System.Runtime.CompilerServices;

namespace Ziruz.Testing
{
    // The managed face of the host's stand-ins of the publisher services' natives: what the getters
    // answer, and the calls they recorded ("name(argument,...)", texts quoted, null unquoted).
    static class QuellonProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string[] TakeCalls();

        // A null value makes the getter answer null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetText(string native, string value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetBool(string native, bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Reset();
    }
}
