using System;
using System.IO;
using MessageSerialization;

// The type model of the game-server records and the save record: 152 keys, each a record class or
// an enumeration, each with its own writer and reader generated from the schema table.
public class MessageSerializer
{
    public const int KeyCount = 152;

    readonly Type[] types;

    public MessageSerializer() { types = RecordWire.KeyTable(KeyCount); }

    // The key whose entry is exactly this type; -1 when there is none (base and derived classes do not count).
    public int GetKey(Type type)
    {
        for (int key = 0; key < types.Length; key++)
        {
            if (types[key] != null && types[key] == type)
                return key;
        }
        return -1;
    }

    // Writes value as the type of key; a key outside the table writes nothing.
    public void Serialize(int key, object value, ProtoWriter writer)
    {
        if (!Assigned(key))
            return;
        if (value == null && !types[key].IsEnum)
            throw new ArgumentNullException("value");
        RecordWire.Write(key, value, writer);
    }

    // Reads the type of key into value (a new one when null); a key outside the table reads nothing and gives null.
    public object Deserialize(int key, object value, ProtoReader reader)
    {
        return Assigned(key) ? RecordWire.Read(key, value, reader) : null;
    }

    // Writes one root record, its fields directly, without length or key.
    public void Serialize(Stream destination, object value)
    {
        if (value == null)
            throw new ArgumentNullException("value");
        var writer = new ProtoWriter();
        Serialize(RootKey(value.GetType()), value, writer);
        writer.CopyTo(destination);
    }

    // Reads the rest of the stream as one root record of the given type.
    public object Deserialize(Stream source, object value, Type type)
    {
        if (source == null)
            throw new ArgumentNullException("source");
        return Deserialize(RootKey(type), value, ProtoReader.FromStream(source));
    }

    int RootKey(Type type)
    {
        int key = GetKey(type);
        if (key < 0)
            throw new InvalidOperationException("Type is not expected, and no contract can be inferred: " +
                                                type.FullName);
        return key;
    }

    bool Assigned(int key) { return key >= 0 && key < types.Length && types[key] != null; }
}
