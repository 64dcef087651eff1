using System;
using System.Collections;
using System.Globalization;
using System.IO;
using System.Text;
using VarurIzorov;

// The game's small typed settings (integers, floats, booleans, texts), in memory in one table and
// on disk as one line of text beside the save file. The file holds the user key, a login
// credential: it is replaced whole, readable by its owner only.
public static class KeyValueStore
{
    const string FileName = "/GameSettings.kv";
    const string TemporarySuffix = ".new";
    const string RecordSeparator = "~|~";
    const string FieldSeparator = "|~|";
    const char EscapeMark = '\\';
    // Each character and the letter after the mark that stands for it. The separators are made of
    // '|' and '~' alone, which no escaped text holds, so no key or value can form or split one;
    // line ends are escaped so that the record stays on one line.
    static readonly char[] EscapedCharacters = { '\\', '|', '~', '\n', '\r' };
    static readonly char[] EscapeLetters = { '\\', 'p', 't', 'n', 'r' };

    static readonly UTF8Encoding FileEncoding = new UTF8Encoding(false);

    static Hashtable table;
    static bool changed;
    static string outputText;
    static string loadedLine;
    static string filePath;

    static KeyValueStore() { Load(); }

    // The first use's reading of the file, again: what a new run of the game would find.
    internal static void Load()
    {
        table = new Hashtable();
        changed = false;
        outputText = string.Empty;
        loadedLine = string.Empty;
        filePath = Application.persistentDataPath + FileName;
        if (!File.Exists(filePath))
            return;
        try
        {
            using (var reader = new StreamReader(filePath, FileEncoding, true)) loadedLine = ReadFirstLine(reader);
        }
        catch (Exception e)
        {
            GameLog.LogWarning("The settings could not be read, starting empty: " + e.Message);
            return;
        }
        Deserialize();
    }

    internal static string FilePath
    {
        get {
            return filePath;
        }
    }

    // Up to the first line feed only: a lone carriage return is part of the line.
    static string ReadFirstLine(StreamReader reader)
    {
        var line = new StringBuilder();
        int c;
        while ((c = reader.Read()) >= 0 && c != '\n')
            line.Append((char)c);
        return line.ToString();
    }

    public static bool HasKey(string key) { return table.ContainsKey(key); }

    public static void SetString(string key, string value) { Set(key, value); }

    public static void SetInt(string key, int value) { Set(key, value); }

    public static void SetFloat(string key, float value) { Set(key, value); }

    public static void SetBool(string key, bool value) { Set(key, value); }

    static void Set(string key, object value)
    {
        table[key] = value;
        changed = true;
    }

    public static string GetString(string key)
    {
        object value = table[key];
        return value == null ? null : ValueText(value);
    }

    public static int GetInt(string key) { return Get(key, 0, false); }

    public static float GetFloat(string key) { return Get(key, 0.0f, false); }

    public static bool GetBool(string key) { return Get(key, false, false); }

    public static string GetString(string key, string defaultValue)
    {
        if (table.ContainsKey(key))
            return GetString(key);
        Set(key, defaultValue);
        return defaultValue;
    }

    public static int GetInt(string key, int defaultValue) { return Get(key, defaultValue, true); }

    public static float GetFloat(string key, float defaultValue) { return Get(key, defaultValue, true); }

    public static bool GetBool(string key, bool defaultValue) { return Get(key, defaultValue, true); }

    // A value of another type counts as absent: a damaged or foreign file must not break a reader.
    static T Get<T>(string key, T defaultValue, bool addDefault)
    {
        object value = table[key];
        if (value is T)
            return (T)value;
        if (value != null)
            GameLog.LogWarning("Setting " + key + " holds a " + value.GetType().FullName + ", not a " +
                               typeof(T).FullName + "; using " + defaultValue);
        if (addDefault)
            Set(key, defaultValue);
        return defaultValue;
    }

    public static void DeleteKey(string key) { table.Remove(key); }

    public static void DeleteAll() { table.Clear(); }

    public static void Save()
    {
        if (changed)
            WriteFile();
    }

    // Writes the whole table now; false, after a warning, when the file could not be replaced.
    internal static bool WriteFile()
    {
        Serialize();
        byte[] bytes = FileEncoding.GetBytes(outputText + "\n");
        outputText = string.Empty;
        try
        {
            DurableFile.Write(filePath, filePath + TemporarySuffix, bytes);
            return true;
        }
        catch (Exception e)
        {
            GameLog.LogWarning("The settings could not be written, keeping them for the next save: " + filePath + " (" +
                               e.Message + ")");
            return false;
        }
    }

    static void Serialize()
    {
        var output = new StringBuilder(outputText);
        foreach (DictionaryEntry entry in table)
        {
            // A null text has no type to record; the key reads as absent in the next run.
            if (entry.Value == null)
                continue;
            if (output.Length > 0)
                output.Append(RecordSeparator);
            output.Append(EscapeText((string)entry.Key)).Append(FieldSeparator);
            output.Append(EscapeText(ValueText(entry.Value))).Append(FieldSeparator);
            output.Append(entry.Value.GetType().FullName);
        }
        outputText = output.ToString();
    }

    // Damaged records are skipped, each with a warning, and the rest still load.
    static void Deserialize()
    {
        if (loadedLine.Length == 0)
            return;
        foreach (string record in loadedLine.Split(new[] { RecordSeparator }, StringSplitOptions.None))
        {
            string[] fields = record.Split(new[] { FieldSeparator }, StringSplitOptions.None);
            if (fields.Length < 3)
            {
                GameLog.LogWarning("A setting record with " + fields.Length + " fields is skipped");
                continue;
            }
            if (fields.Length > 3)
                GameLog.LogWarning("A setting record holds more than three fields, using three of " + fields.Length +
                                   " fields.");
            string key = UnescapeText(fields[0]);
            object value = ParseTypedValue(fields[2], UnescapeText(fields[1]));
            if (value == null)
                continue;
            if (table.ContainsKey(key))
            {
                GameLog.LogWarning("The setting " + key + " appears twice; the first is kept");
                continue;
            }
            table.Add(key, value);
        }
    }

    internal static string EscapeText(string text)
    {
        var escaped = new StringBuilder(text.Length);
        foreach (char c in text)
        {
            int index = Array.IndexOf(EscapedCharacters, c);
            if (index < 0)
                escaped.Append(c);
            else
                escaped.Append(EscapeMark).Append(EscapeLetters[index]);
        }
        return escaped.ToString();
    }

    // One pass from the left, so an escape's text inside a value never turns into another escape.
    internal static string UnescapeText(string text)
    {
        var plain = new StringBuilder(text.Length);
        for (int i = 0; i < text.Length; i++)
        {
            int index = text[i] == EscapeMark && i + 1 < text.Length ? Array.IndexOf(EscapeLetters, text[i + 1]) : -1;
            if (index < 0)
            {
                plain.Append(text[i]);
                continue;
            }
            plain.Append(EscapedCharacters[index]);
            i++;
        }
        return plain.ToString();
    }

    static string ValueText(object value)
    {
        if (value is float)
            return ((float)value).ToString("G7", CultureInfo.InvariantCulture);
        if (value is bool)
            return (bool)value ? "True" : "False";
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    // Null for a value that is no value of its type, or a type outside the four.
    static object ParseTypedValue(string typeName, string text)
    {
        switch (typeName)
        {
        case "System.String": return text;
        case "System.Int32": {
            int value;
            if (int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
                return value;
            break;
        }
        case "System.Boolean": {
            bool value;
            if (bool.TryParse(text, out value))
                return value;
            break;
        }
        case "System.Single": {
            float value;
            if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value))
                return value;
            break;
        }
        default: GameLog.LogError("Unknown value type " + typeName); return null;
        }
        GameLog.LogWarning("The setting value " + text + " is no " + typeName + "; the record is skipped");
        return null;
    }
}
