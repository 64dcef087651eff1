using System;

namespace VarurIzorov
{
    // Marks a script method that other peers may call by name through a network view.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
    }
}
