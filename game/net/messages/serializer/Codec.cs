using System;

namespace MessageSerialization
{
    // How one declared field type travels: its wire type, its value, and what counts as its default.
    public abstract class Codec<T>
    {
        public readonly WireType WireType;

        protected Codec(WireType wireType)
        {
            WireType = wireType;
        }

        // Numbers and booleans of a list may arrive packed; texts never do.
        public bool Packable { get { return WireType != WireType.String; } }

        public abstract bool IsDefault(T value);
        public abstract void Write(ProtoWriter writer, T value);
        public abstract T Read(ProtoReader reader, WireType arrived);

        protected void Expect(ProtoReader reader, WireType arrived)
        {
            if (arrived != WireType)
                throw new ProtoException("Invalid wire-type " + (int)arrived + " in field " + reader.FieldNumber +
                    ", expected " + (int)WireType);
        }
    }

    public static class Wire
    {
        public static readonly Codec<uint> UInt32 = new UInt32Codec();
        public static readonly Codec<int> Int32 = new Int32Codec();
        public static readonly Codec<int> SInt32 = new SInt32Codec();
        public static readonly Codec<ulong> UInt64 = new UInt64Codec();
        public static readonly Codec<bool> Bool = new BoolCodec();
        public static readonly Codec<float> Float = new FloatCodec();
        public static readonly Codec<string> String = new StringCodec();

        sealed class UInt32Codec : Codec<uint>
        {
            public UInt32Codec() : base(WireType.Varint) { }
            public override bool IsDefault(uint value) { return value == 0; }
            public override void Write(ProtoWriter writer, uint value) { writer.WriteVarint(value); }

            public override uint Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                return reader.ReadVarint32();
            }
        }

        // Plain varint of the two's complement: a negative value takes ten bytes.
        sealed class Int32Codec : Codec<int>
        {
            public Int32Codec() : base(WireType.Varint) { }
            public override bool IsDefault(int value) { return value == 0; }
            public override void Write(ProtoWriter writer, int value) { writer.WriteVarint((ulong)(long)value); }

            public override int Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                return (int)reader.ReadVarint32();
            }
        }

        sealed class SInt32Codec : Codec<int>
        {
            public SInt32Codec() : base(WireType.Varint) { }
            public override bool IsDefault(int value) { return value == 0; }
            public override void Write(ProtoWriter writer, int value) { writer.WriteVarint((uint)((value << 1) ^ (value >> 31))); }

            public override int Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                uint zigzag = reader.ReadVarint32();
                return (int)(zigzag >> 1) ^ -(int)(zigzag & 1);
            }
        }

        sealed class UInt64Codec : Codec<ulong>
        {
            public UInt64Codec() : base(WireType.Varint) { }
            public override bool IsDefault(ulong value) { return value == 0; }
            public override void Write(ProtoWriter writer, ulong value) { writer.WriteVarint(value); }

            public override ulong Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                return reader.ReadVarint64();
            }
        }

        // Strict: only 0 and 1 are booleans.
        sealed class BoolCodec : Codec<bool>
        {
            public BoolCodec() : base(WireType.Varint) { }
            public override bool IsDefault(bool value) { return !value; }
            public override void Write(ProtoWriter writer, bool value) { writer.WriteVarint(value ? 1u : 0u); }

            public override bool Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                ulong value = reader.ReadVarint64();
                if (value > 1)
                    throw new ProtoException("Invalid boolean " + value + " in field " + reader.FieldNumber);
                return value == 1;
            }
        }

        // Single precision, little-endian; a double arriving in a float field is narrowed.
        sealed class FloatCodec : Codec<float>
        {
            public FloatCodec() : base(WireType.Fixed32) { }

            // Widened to double: -0.0 counts as the default, NaN does not.
            public override bool IsDefault(float value) { return (double)value == 0.0; }

            public override unsafe void Write(ProtoWriter writer, float value) { writer.WriteFixed32(*(uint*)&value); }

            public override unsafe float Read(ProtoReader reader, WireType arrived)
            {
                if (arrived == WireType.Fixed64)
                {
                    double wide = BitConverter.Int64BitsToDouble((long)reader.ReadFixed64());
                    float narrow = (float)wide;
                    if (float.IsInfinity(narrow) && !double.IsInfinity(wide))
                        throw new OverflowException("Value " + wide + " of field " + reader.FieldNumber + " overflows a float");
                    return narrow;
                }
                Expect(reader, arrived);
                uint bits = reader.ReadFixed32();
                return *(float*)&bits;
            }
        }

        sealed class StringCodec : Codec<string>
        {
            public StringCodec() : base(WireType.String) { }
            public override bool IsDefault(string value) { return value == null; }
            public override void Write(ProtoWriter writer, string value) { writer.WriteString(value); }

            public override string Read(ProtoReader reader, WireType arrived)
            {
                Expect(reader, arrived);
                return reader.ReadString();
            }
        }
    }

    // A closed enumeration, carried as its int32 value: a value outside the member set is an error
    // both ways (on writing after the field header is out).
    public sealed class EnumCodec : Codec<int>
    {
        readonly Type type;
        readonly bool[] members;

        public EnumCodec(Type type) : base(WireType.Varint)
        {
            this.type = type;
            int max = 0;
            foreach (int value in Enum.GetValues(type))
            {
                if (value < 0)
                    throw new ArgumentException("Enumeration " + type + " has a negative member");
                max = Math.Max(max, value);
            }
            members = new bool[max + 1];
            foreach (int value in Enum.GetValues(type))
                members[value] = true;
        }

        public bool IsMember(int value)
        {
            return value >= 0 && value < members.Length && members[value];
        }

        public override bool IsDefault(int value) { return value == 0; }

        public override void Write(ProtoWriter writer, int value)
        {
            if (!IsMember(value))
                throw new ProtoException("No wire-value is mapped to the enum " + type.FullName + "." + value);
            writer.WriteVarint((ulong)(long)value);
        }

        public override int Read(ProtoReader reader, WireType arrived)
        {
            Expect(reader, arrived);
            int value = (int)reader.ReadVarint32();
            if (!IsMember(value))
                throw new ProtoException("No " + type.FullName + " enum is mapped to the wire-value " + value);
            return value;
        }
    }
}
