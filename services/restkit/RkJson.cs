using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VarurIzorov;

// Decoding and encoding with logged failures, typed views of decoded texts, and a dump of nested
// collections to the log.
public static partial class RkJson
{
    public static object decode(string json, bool generic) { return RkJsonParser.Decode(json, generic); }

    public static object decodeOrLog(string json, bool generic)
    {
        object value = decode(json, generic);
        if (value == null)
            Debug.Log("RkJson: could not decode the JSON text: " + json);
        return value;
    }

    public static object decodeUntyped(string json) { return decodeOrLog(json, false); }

    public static string encode(object value) { return RkJsonWriter.Encode(value); }

    public static string encodeOrLog(object value)
    {
        string json = encode(value);
        if (json == null)
            Debug.Log("RkJson: could not encode the value as JSON");
        return json;
    }

    public static List<object> JsonToList(string json) { return (List<object>)decodeOrLog(json, true); }

    public static Dictionary<string, object> JsonToDictionary(string json)
    {
        return (Dictionary<string, object>)decodeOrLog(json, true);
    }

    public static ArrayList JsonToArrayList(string json) { return (ArrayList)decodeUntyped(json); }

    public static Hashtable JsonToHashtable(string json) { return (Hashtable)decodeUntyped(json); }

    public static object JsonToObject(string json) { return decodeUntyped(json); }

    public static string ToJsonText(IList list) { return encodeOrLog(list); }

    public static string ToJsonText(IDictionary dictionary) { return encodeOrLog(dictionary); }

    public static void logObject(object value)
    {
        StringBuilder listing = new StringBuilder();
        AppendListing(listing, value, 0, new HashSet<object>(RkReferenceComparer.Instance));
        Debug.Log(listing.ToString());
    }

    static void AppendListing(StringBuilder listing, object value, int indent, HashSet<object> open)
    {
        IDictionary table = value as IDictionary;
        IList list = value as IList;
        if (table == null && list == null)
        {
            listing.Append(value == null ? "null" : Convert.ToString(value, CultureInfo.InvariantCulture)).Append('\n');
            return;
        }
        if (!open.Add(value))
        {
            listing.Append("(itself, above)\n");
            return;
        }
        listing.Append(table != null ? "dictionary of " + table.Count : "list of " + list.Count).Append('\n');
        if (table != null)
            foreach (DictionaryEntry entry in table)
            {
                listing.Append(' ', indent + 2).Append(entry.Key).Append(": ");
                AppendListing(listing, entry.Value, indent + 2, open);
            }
        else
            for (int i = 0; i < list.Count; ++i)
            {
                listing.Append(' ', indent + 2).Append('[').Append(i).Append("] ");
                AppendListing(listing, list[i], indent + 2, open);
            }
        open.Remove(value);
    }
}
