using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using VarurIzorov;

// Compact JSON text of dictionaries, lists, texts, numbers, booleans, dates and, by reflection, any
// other object's properties and fields. Numbers are written in the invariant culture, NaN and the
// infinities as null. A graph that holds a cycle or nests past kMaxDepth is logged and refused.
public sealed class RkJsonWriter
{
    public const int kMaxDepth = 512;

    // Auto-property backing fields: their property is written already.
    const string kBackingFieldMarker = "k__BackingField";
    const BindingFlags kMembers = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
    static readonly DateTime kEpoch = new DateTime(1970, 1, 1, 0, 0, 0);

    readonly StringBuilder builder = new StringBuilder();
    // The containers being written, by reference: meeting one again is a cycle.
    readonly HashSet<object> open = new HashSet<object>(RkReferenceComparer.Instance);
    int depth;

    // The text of the value, or null (logged) when it cannot be written.
    public static string Encode(object value)
    {
        RkJsonWriter writer = new RkJsonWriter();
        return writer.WriteValue(value) ? writer.builder.ToString() : null;
    }

    public bool WriteValue(object value)
    {
        if (value == null)
        {
            builder.Append("null");
            return true;
        }
        string text = value as string;
        if (text != null)
        {
            WriteString(text);
            return true;
        }
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return true;
        }
        if (value is char)
        {
            WriteString(value.ToString());
            return true;
        }
        if (value is DateTime)
        {
            WriteString(((DateTime)value - kEpoch).TotalSeconds.ToString(CultureInfo.InvariantCulture));
            return true;
        }
        if (value.GetType().IsPrimitive || value is decimal)
        {
            WriteNumber(value);
            return true;
        }
        if (!Enter(value))
            return false;
        bool written;
        if (value is IDictionary)
            written = WriteDictionary((IDictionary)value);
        else if (value is IList)
            written = WriteList((IList)value);
        else
            written = WriteObject(value);
        Leave(value);
        return written;
    }

    bool Enter(object container)
    {
        if (++depth > kMaxDepth)
        {
            Debug.LogError("RkJsonWriter: the value nests deeper than " + kMaxDepth + " levels");
            return false;
        }
        if (!container.GetType().IsValueType && !open.Add(container))
        {
            Debug.LogError("RkJsonWriter: the value holds itself (a " + container.GetType().Name + ")");
            return false;
        }
        return true;
    }

    void Leave(object container)
    {
        --depth;
        if (!container.GetType().IsValueType)
            open.Remove(container);
    }

    bool WriteDictionary(IDictionary table)
    {
        builder.Append('{');
        bool first = true;
        foreach (DictionaryEntry entry in table)
        {
            if (!first)
                builder.Append(',');
            first = false;
            WriteString(entry.Key.ToString());
            builder.Append(':');
            if (!WriteValue(entry.Value))
                return false;
        }
        builder.Append('}');
        return true;
    }

    bool WriteList(IList list)
    {
        builder.Append('[');
        for (int i = 0; i < list.Count; ++i)
        {
            if (i > 0)
                builder.Append(',');
            if (!WriteValue(list[i]))
                return false;
        }
        builder.Append(']');
        return true;
    }

    bool WriteObject(object value)
    {
        builder.Append('{');
        bool first = true;
        Type type = value.GetType();
        foreach (PropertyInfo property in type.GetProperties(kMembers))
        {
            if (!property.CanRead || property.GetIndexParameters().Length > 0)
                continue;
            if (!WriteMember(property.Name, property.GetValue(value, null), ref first))
                return false;
        }
        foreach (FieldInfo field in type.GetFields(kMembers))
        {
            if (field.Name.Contains(kBackingFieldMarker))
                continue;
            if (!WriteMember(field.Name, field.GetValue(value), ref first))
                return false;
        }
        builder.Append('}');
        return true;
    }

    bool WriteMember(string name, object value, ref bool first)
    {
        if (!first)
            builder.Append(',');
        first = false;
        WriteString(name);
        builder.Append(':');
        return WriteValue(value);
    }

    void WriteNumber(object number)
    {
        if (number is double)
        {
            double d = (double)number;
            if (double.IsNaN(d) || double.IsInfinity(d))
                builder.Append("null");
            else
                builder.Append(d.ToString(CultureInfo.InvariantCulture));
        }
        else if (number is float)
        {
            float f = (float)number;
            if (float.IsNaN(f) || float.IsInfinity(f))
                builder.Append("null");
            else
                builder.Append(f.ToString(CultureInfo.InvariantCulture));
        }
        else
            builder.Append(Convert.ToString(number, CultureInfo.InvariantCulture));
    }

    const string kHexDigits = "0123456789abcdef";

    void WriteString(string text)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
            case '"': builder.Append("\\\""); break;
            case '\\': builder.Append("\\\\"); break;
            case '\b': builder.Append("\\b"); break;
            case '\f': builder.Append("\\f"); break;
            case '\n': builder.Append("\\n"); break;
            case '\r': builder.Append("\\r"); break;
            case '\t': builder.Append("\\t"); break;
            default:
                if (c >= ' ' && c <= '~')
                    builder.Append(c);
                else
                    builder.Append("\\u")
                        .Append(kHexDigits[c >> 12])
                        .Append(kHexDigits[(c >> 8) & 15])
                        .Append(kHexDigits[(c >> 4) & 15])
                        .Append(kHexDigits[c & 15]);
                break;
            }
        }
        builder.Append('"');
    }
}
