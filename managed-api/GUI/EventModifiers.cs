using System;

namespace VarurIzorov
{
    // The modifier keys held with an event. Numeric and CapsLock are only read and written by their
    // own properties; FunctionKey marks navigation, editing and function keys.
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        Numeric = 16,
        CapsLock = 32,
        FunctionKey = 64,
    }
}
