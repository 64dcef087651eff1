using System;
using System.Collections.Generic;

namespace MessageSerialization
{
    // One keyed type of the model: a record class or an enumeration.
    public abstract class TypeEntry
    {
        public readonly Type Type;

        protected TypeEntry(Type type)
        {
            Type = type;
        }

        public abstract void WriteObject(object value, ProtoWriter writer);
        public abstract object ReadObject(object value, ProtoReader reader);
        internal abstract void Seal();
    }

    // A record class: its fields in ascending number, each with its write condition.
    public sealed class MessageType<T> : TypeEntry where T : class
    {
        readonly Schema schema;
        readonly List<FieldRule<T>> rules = new List<FieldRule<T>>();
        Func<T> create;
        FieldRule<T>[] ordered;
        FieldRule<T>[] byNumber;

        internal MessageType(Schema schema) : base(typeof(T))
        {
            this.schema = schema;
        }

        internal void Define(Func<T> create)
        {
            if (this.create != null)
                throw new InvalidOperationException(typeof(T) + " is defined twice");
            this.create = create;
        }

        public MessageType<T> Field<V>(int number, Codec<V> codec, Written written, Func<T, V> get, Action<T, V> set)
        {
            return Add(new ScalarRule<T, V>(number, codec, written, get, set));
        }

        public MessageType<T> Enum<E>(int number, Written written, Func<T, int> get, Action<T, int> set)
        {
            return Add(new ScalarRule<T, int>(number, schema.EnumOf<E>().Codec, written, get, set));
        }

        public MessageType<T> Text(int number, Func<T, string> get, Action<T, string> set)
        {
            return Add(new TextRule<T>(number, get, set, null));
        }

        public MessageType<T> Text(int number, Func<T, string> get, Action<T, string> set, string defaultText)
        {
            return Add(new TextRule<T>(number, get, set, defaultText));
        }

        public MessageType<T> Message<S>(int number, Func<T, S> get, Action<T, S> set) where S : class
        {
            return Add(new MessageRule<T, S>(number, schema.MessageOf<S>(), get, set));
        }

        public MessageType<T> Messages<S>(int number, Func<T, List<S>> get) where S : class
        {
            return Add(new MessageListRule<T, S>(number, schema.MessageOf<S>(), get));
        }

        public MessageType<T> List<V>(int number, Codec<V> codec, Func<T, List<V>> get)
        {
            return Add(new ScalarListRule<T, V>(number, codec, get));
        }

        MessageType<T> Add(FieldRule<T> rule)
        {
            if (rule.Number < 1 || rule.Number > 536870911)
                throw new ArgumentOutOfRangeException("number", rule.Number, typeof(T) + " field number");
            rules.Add(rule);
            return this;
        }

        internal override void Seal()
        {
            if (create == null)
                throw new InvalidOperationException(typeof(T) + " is used by a record but has no key");
            rules.Sort((a, b) => a.Number.CompareTo(b.Number));
            ordered = rules.ToArray();
            int max = ordered.Length == 0 ? 0 : ordered[ordered.Length - 1].Number;
            byNumber = new FieldRule<T>[max + 1];
            foreach (FieldRule<T> rule in ordered)
            {
                if (byNumber[rule.Number] != null)
                    throw new InvalidOperationException(typeof(T) + " has field " + rule.Number + " twice");
                byNumber[rule.Number] = rule;
            }
        }

        public void Write(T value, ProtoWriter writer)
        {
            // The entry's own Type field: cheaper in shared generic code than typeof(T).
            if (value.GetType() != Type)
                throw new InvalidOperationException("Unexpected sub-type: " + value.GetType().FullName + " where " +
                    typeof(T).FullName + " is expected");
            for (int i = 0; i < ordered.Length; i++)
                ordered[i].Write(value, writer);
        }

        // Fills value (a new record when null) from the fields up to the end of the current item.
        public T Read(T value, ProtoReader reader)
        {
            if (value == null)
                value = create();
            int number;
            while ((number = reader.ReadFieldHeader()) != 0)
            {
                FieldRule<T> rule = number < byNumber.Length ? byNumber[number] : null;
                if (rule == null)
                    reader.SkipField();
                else
                    rule.Read(value, reader);
            }
            return value;
        }

        public override void WriteObject(object value, ProtoWriter writer)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            Write((T)value, writer);
        }

        public override object ReadObject(object value, ProtoReader reader)
        {
            return Read((T)value, reader);
        }
    }

    // An enumeration as a root value: field 1, its member's integer.
    public sealed class EnumType<E> : TypeEntry
    {
        public readonly EnumCodec Codec = new EnumCodec(typeof(E));
        bool defined;

        internal EnumType() : base(typeof(E))
        {
        }

        internal void Define()
        {
            if (defined)
                throw new InvalidOperationException(typeof(E) + " is defined twice");
            defined = true;
        }

        internal override void Seal()
        {
            if (!defined)
                throw new InvalidOperationException(typeof(E) + " is used by a record but has no key");
        }

        public override void WriteObject(object value, ProtoWriter writer)
        {
            int member = ToInt32(value);
            writer.WriteFieldHeader(1, WireType.Varint);
            Codec.Write(writer, member);
        }

        public override object ReadObject(object value, ProtoReader reader)
        {
            int current = value == null ? 0 : ToInt32(value);
            int number;
            while ((number = reader.ReadFieldHeader()) != 0)
            {
                if (number == 1)
                    current = Codec.Read(reader, reader.WireType);
                else
                    reader.SkipField();
            }
            return System.Enum.ToObject(typeof(E), current);
        }

        static int ToInt32(object value)
        {
            if (!(value is System.Enum) || System.Enum.GetUnderlyingType(value.GetType()) != typeof(int))
                throw new InvalidCastException("Expected a 32-bit enumeration value, got " + (value == null ? "null" : value.GetType().FullName));
            return (int)value;
        }
    }

    // The table being built: every type a row names, by class, so rows can refer to types defined later.
    public sealed class Schema
    {
        readonly Dictionary<Type, TypeEntry> entries = new Dictionary<Type, TypeEntry>();
        readonly TypeEntry[] table;

        public Schema(int keyCount)
        {
            table = new TypeEntry[keyCount];
        }

        public MessageType<T> Message<T>(int key, Func<T> create) where T : class
        {
            MessageType<T> type = MessageOf<T>();
            type.Define(create);
            Place(key, type);
            return type;
        }

        public void Enum<E>(int key)
        {
            EnumType<E> type = EnumOf<E>();
            type.Define();
            Place(key, type);
        }

        internal MessageType<T> MessageOf<T>() where T : class
        {
            TypeEntry entry;
            if (!entries.TryGetValue(typeof(T), out entry))
                entries.Add(typeof(T), entry = new MessageType<T>(this));
            return (MessageType<T>)entry;
        }

        internal EnumType<E> EnumOf<E>()
        {
            TypeEntry entry;
            if (!entries.TryGetValue(typeof(E), out entry))
                entries.Add(typeof(E), entry = new EnumType<E>());
            return (EnumType<E>)entry;
        }

        void Place(int key, TypeEntry type)
        {
            if (table[key] != null)
                throw new InvalidOperationException("Key " + key + " is taken by " + table[key].Type);
            table[key] = type;
        }

        // The finished table by key; unassigned keys are null.
        public TypeEntry[] Seal()
        {
            foreach (TypeEntry entry in entries.Values)
                entry.Seal();
            return table;
        }
    }
}
