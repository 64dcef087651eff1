using System;

namespace VarurIzorov
{
    // A running coroutine as scripts see it: yielding it waits for the coroutine to finish.
    public sealed partial class Coroutine : YieldInstruction
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        Coroutine() {}

        ~Coroutine() { ReleaseCoroutine(); }
    }
}
