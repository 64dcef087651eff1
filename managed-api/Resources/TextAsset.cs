using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Text or raw bytes shipped with the game, kept exactly as stored.
    public class TextAsset : Object
    {
        // The stored bytes as UTF-8 text up to the first zero byte; empty when they are not UTF-8.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Every stored byte, zero bytes included.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
