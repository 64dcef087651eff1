using System;

namespace VarurIzorov
{
    // An ICMP echo to a dotted IPv4 address, sent at once on the network's ping worker; isDone turns
    // true when it ends with a time, which is -1 when no answer came within a second.
    public sealed partial class Ping
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        ~Ping() { DestroyPing(); }
    }
}
