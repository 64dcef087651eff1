using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // A background engine operation (a level load, an asset bundle or asset request) that scripts
    // poll or that a coroutine yields to go on once it is done. It keeps the operation alive until
    // it is collected.
    [StructLayout(LayoutKind.Sequential)]
    public partial class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649, 169 // written and read by the engine
        internal IntPtr m_Ptr;
#pragma warning restore 649, 169

        public AsyncOperation() {}

        ~AsyncOperation() { InternalDestroy(); }
    }
}
