using System;
using System.Runtime.CompilerServices;

namespace MessageSerialization
{
    // The member set of a closed enumeration, carried as its int32 value: a value outside the set is an
    // error both ways (on writing after the field header is out).
    static class EnumSet<E>
        where E : struct
    {
        // By value: whether it is a member. The record writers and readers test it in place.
        internal static readonly bool[] Members = MembersOf(typeof(E));

        static bool[] MembersOf(Type type)
        {
            int max = 0;
            foreach (int value in Enum.GetValues(type))
            {
                if (value < 0)
                    throw new ArgumentException("Enumeration " + type + " has a negative member");
                max = Math.Max(max, value);
            }
            var members = new bool[max + 1];
            foreach (int value in Enum.GetValues(type))
                members[value] = true;
            return members;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static bool IsMember(int value) { return (uint)value < (uint)Members.Length && Members[value]; }

        internal static Exception Unmapped(int value)
        {
            return new ProtoException("No wire-value is mapped to the enum " + typeof(E).FullName + "." + value);
        }

        internal static Exception Unknown(uint value)
        {
            return new ProtoException("No " + typeof(E).FullName + " enum is mapped to the wire-value " + (int)value);
        }

        internal static int FromWire(uint value)
        {
            if (!IsMember((int)value))
                throw Unknown(value);
            return (int)value;
        }

        // As a root value: field 1, varint.
        internal static unsafe void WriteRoot(object value, ProtoWriter writer)
        {
            int member = ToInt32(value);
            writer.Ensure(6);
            fixed(byte* start = writer.Buffer)
            {
                byte* at = start + writer.Length;
                *at++ = 0x08;
                writer.Length = (int)(at - start);
                if (!IsMember(member))
                    throw Unmapped(member);
                writer.Length = (int)(Wire.Varint32(at, (uint)member) - start);
            }
        }

        // The last field 1 read, or the start value (0 when there is none) when no field 1 comes.
        internal static object ReadRoot(object start, ProtoReader reader)
        {
            int current = start == null ? 0 : ToInt32(start);
            uint tag;
            while ((tag = reader.Tag()) != 0)
            {
                if (tag >> 3 != 1)
                {
                    reader.Skip(tag);
                    continue;
                }
                if ((WireType)(tag & 7) != WireType.Varint)
                    throw reader.WrongWireType(tag, WireType.Varint);
                current = FromWire(reader.Varint32());
            }
            return Enum.ToObject(typeof(E), current);
        }

        static int ToInt32(object value)
        {
            if (!(value is Enum) || Enum.GetUnderlyingType(value.GetType()) != typeof(int))
                throw new InvalidCastException("Expected a 32-bit enumeration value, got " +
                                               (value == null ? "null" : value.GetType().FullName));
            return (int)value;
        }
    }
}
