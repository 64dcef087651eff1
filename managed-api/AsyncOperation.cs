using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // A background engine operation (a level load, an unloading of unused assets) that scripts poll
    // or that a coroutine waits on. It keeps its engine operation alive until it is finalized.
    public class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649 // written by the engine
        internal IntPtr m_Ptr;
#pragma warning restore 649

        // The engine creates these and sets their operation.
        public AsyncOperation()
        {
        }

        ~AsyncOperation()
        {
            InternalDestroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalDestroy();

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // From 0 to 1.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The operation's place in the engine's background queue.
        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
