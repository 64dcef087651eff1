using System;
using System.Collections.Generic;

namespace MessageSerialization
{
    // When a scalar field goes out: always (0 and false included), or only when it differs from its default.
    public enum Written
    {
        Always,
        NotDefault,
    }

    // One field of a record: its number, how it is written and how an arriving value is stored.
    public abstract class FieldRule<T>
    {
        public readonly int Number;

        protected FieldRule(int number)
        {
            Number = number;
        }

        // The field header, ready to write.
        protected static uint Tag(int number, WireType wireType)
        {
            return (uint)(number << 3) | (uint)wireType;
        }

        public abstract void Write(T message, ProtoWriter writer);
        public abstract void Read(T message, ProtoReader reader);
    }

    sealed class ScalarRule<T, V> : FieldRule<T>
    {
        readonly Codec<V> codec;
        readonly Written written;
        readonly Func<T, V> get;
        readonly Action<T, V> set;
        readonly uint tag;

        public ScalarRule(int number, Codec<V> codec, Written written, Func<T, V> get, Action<T, V> set) : base(number)
        {
            tag = Tag(number, codec.WireType);
            this.codec = codec;
            this.written = written;
            this.get = get;
            this.set = set;
        }

        public override void Write(T message, ProtoWriter writer)
        {
            V value = get(message);
            if (written == Written.NotDefault && codec.IsDefault(value))
                return;
            writer.WriteVarint(tag);
            codec.Write(writer, value);
        }

        public override void Read(T message, ProtoReader reader)
        {
            set(message, codec.Read(reader, reader.WireType));
        }
    }

    // Written when set; with a default text, also only when it differs from that text.
    sealed class TextRule<T> : FieldRule<T>
    {
        readonly Func<T, string> get;
        readonly Action<T, string> set;
        readonly string defaultText;

        public TextRule(int number, Func<T, string> get, Action<T, string> set, string defaultText) : base(number)
        {
            this.get = get;
            this.set = set;
            this.defaultText = defaultText;
        }

        public override void Write(T message, ProtoWriter writer)
        {
            string value = get(message);
            if (value == null || (defaultText != null && value == defaultText))
                return;
            writer.WriteFieldHeader(Number, WireType.String);
            writer.WriteString(value);
        }

        public override void Read(T message, ProtoReader reader)
        {
            set(message, Wire.String.Read(reader, reader.WireType));
        }
    }

    // A nested record, written when set; one arriving again merges into the one already there.
    sealed class MessageRule<T, S> : FieldRule<T> where S : class
    {
        readonly MessageType<S> type;
        readonly Func<T, S> get;
        readonly Action<T, S> set;

        public MessageRule(int number, MessageType<S> type, Func<T, S> get, Action<T, S> set) : base(number)
        {
            this.type = type;
            this.get = get;
            this.set = set;
        }

        public override void Write(T message, ProtoWriter writer)
        {
            S value = get(message);
            if (value == null)
                return;
            writer.WriteFieldHeader(Number, WireType.String);
            int token = writer.StartSubItem();
            type.Write(value, writer);
            writer.EndSubItem(token);
        }

        public override void Read(T message, ProtoReader reader)
        {
            ProtoReader.SubItem item = reader.StartSubItem();
            S value = type.Read(get(message), reader);
            reader.EndSubItem(item);
            set(message, value);
        }
    }

    // One field occurrence per element; arriving elements are appended, each a new record.
    sealed class MessageListRule<T, S> : FieldRule<T> where S : class
    {
        readonly MessageType<S> type;
        readonly Func<T, List<S>> get;

        public MessageListRule(int number, MessageType<S> type, Func<T, List<S>> get) : base(number)
        {
            this.type = type;
            this.get = get;
        }

        public override void Write(T message, ProtoWriter writer)
        {
            List<S> list = get(message);
            if (list == null)
                return;
            for (int i = 0; i < list.Count; i++)
            {
                writer.WriteFieldHeader(Number, WireType.String);
                int token = writer.StartSubItem();
                type.Write(list[i], writer);
                writer.EndSubItem(token);
            }
        }

        public override void Read(T message, ProtoReader reader)
        {
            ProtoReader.SubItem item = reader.StartSubItem();
            S value = type.Read(null, reader);
            reader.EndSubItem(item);
            List<S> list = get(message);
            if (list != null)
                list.Add(value);
        }
    }

    // Written one occurrence per element, never packed; read in either form, also mixed.
    sealed class ScalarListRule<T, V> : FieldRule<T>
    {
        readonly Codec<V> codec;
        readonly Func<T, List<V>> get;

        public ScalarListRule(int number, Codec<V> codec, Func<T, List<V>> get) : base(number)
        {
            this.codec = codec;
            this.get = get;
        }

        public override void Write(T message, ProtoWriter writer)
        {
            List<V> list = get(message);
            if (list == null)
                return;
            for (int i = 0; i < list.Count; i++)
            {
                writer.WriteFieldHeader(Number, codec.WireType);
                codec.Write(writer, list[i]);
            }
        }

        public override void Read(T message, ProtoReader reader)
        {
            List<V> list = get(message) ?? new List<V>();
            if (reader.WireType == WireType.String && codec.Packable)
            {
                ProtoReader.SubItem item = reader.StartSubItem();
                while (reader.HasMore)
                    list.Add(codec.Read(reader, codec.WireType));
                reader.EndSubItem(item);
            }
            else
            {
                list.Add(codec.Read(reader, reader.WireType));
            }
        }
    }
}
