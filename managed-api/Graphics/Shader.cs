using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A shader asset. Shaders come from assets, from Find, or from a material made from shader text.
    public class Shader : Object
    {
        public Shader()
        {
        }

        // The build's shader of that name; older names of the built-in shaders find them too. Null
        // when there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader Find(string name);

        // The engine's built-in shader of that resource name, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader FindBuiltin(string name);

        // Whether this device can render with it; image effects ask before they switch on.
        public extern bool isSupported
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
