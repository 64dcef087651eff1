using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // A handle on a record the engine owns and hands to scripts, such as an animation state: its one
    // field is the record's address, which the engine zeroes when the record goes. Two handles are
    // equal when their addresses are; a handle without an address equals null and tests false.
    [StructLayout(LayoutKind.Sequential)]
    public class NativeReference
    {
#pragma warning disable 649 // written by the engine
        IntPtr m_Ptr;
#pragma warning restore 649

        protected NativeReference() {}

        public static bool operator ==(NativeReference x, NativeReference y)
        {
            IntPtr left = (object)x == null ? IntPtr.Zero : x.m_Ptr;
            IntPtr right = (object)y == null ? IntPtr.Zero : y.m_Ptr;
            return left == right;
        }

        public static bool operator !=(NativeReference x, NativeReference y) { return !(x == y); }

        public override bool Equals(object o)
        {
            return (o == null || o is NativeReference) && this == (NativeReference)o;
        }

        public override int GetHashCode() { return m_Ptr.GetHashCode(); }

        public static implicit operator bool(NativeReference exists)
        {
            return (object)exists != null && exists.m_Ptr != IntPtr.Zero;
        }
    }
}
