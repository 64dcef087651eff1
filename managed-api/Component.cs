using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    public class Component : Object
    {
        public extern GameObject gameObject
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
