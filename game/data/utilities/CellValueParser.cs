using System;
using System.Collections.Generic;
using System.Globalization;

// Gives an unquoted cell of the game's delimited texts the narrowest of eleven types that reads
// its whole text, and answers which of those types holds the values of two others. Numbers read
// the same whatever the player's culture.
public static class CellValueParser
{
    delegate bool Parser(string text, out object value);

    static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;
    const NumberStyles IntegerStyle = NumberStyles.Integer;
    const NumberStyles FloatStyle = NumberStyles.Float | NumberStyles.AllowThousands;

    // In order of preference; the eight numeric ones also in rising rank.
    static readonly Type[] CellTypes = {
        typeof(byte),   typeof(short),   typeof(int),  typeof(long), typeof(ulong),  typeof(float),
        typeof(double), typeof(decimal), typeof(bool), typeof(char), typeof(string),
    };
    const int NumericTypeCount = 8;

    static readonly Parser[] Parsers = {
        (string t, out object v) =>
        {
            byte x;
            bool ok = byte.TryParse(t, IntegerStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            short x;
            bool ok = short.TryParse(t, IntegerStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            int x;
            bool ok = int.TryParse(t, IntegerStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            long x;
            bool ok = long.TryParse(t, IntegerStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            ulong x;
            bool ok = ulong.TryParse(t, IntegerStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            float x;
            bool ok = float.TryParse(t, FloatStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            double x;
            bool ok = double.TryParse(t, FloatStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            decimal x;
            bool ok = decimal.TryParse(t, FloatStyle, Invariant, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            bool x;
            bool ok = bool.TryParse(t, out x);
            v = x;
            return ok;
        },
        (string t, out object v) =>
        {
            char x;
            bool ok = char.TryParse(t, out x);
            v = x;
            return ok;
        },
    };

    static readonly object tableLock;
    static Dictionary<Type, Dictionary<Type, Type>> commonTypes;

    static CellValueParser() { tableLock = new object(); }

    public static Type ParseValue(string text, out object value)
    {
        for (int i = 0; i < Parsers.Length; i++)
            if (Parsers[i](text, out value))
                return CellTypes[i];
        value = text;
        return typeof(string);
    }

    public static Type CommonType(Type first, Type second)
    {
        BuildCommonTypeTable();
        Dictionary<Type, Type> row;
        Type common;
        if (first == null || second == null || !commonTypes.TryGetValue(first, out row) ||
            !row.TryGetValue(second, out common))
            return typeof(string);
        return common;
    }

    static void BuildCommonTypeTable()
    {
        lock (tableLock)
        {
            if (commonTypes != null)
                return;
            var table = new Dictionary<Type, Dictionary<Type, Type>>();
            for (int a = 0; a < CellTypes.Length; a++)
            {
                var row = new Dictionary<Type, Type>();
                for (int b = 0; b < CellTypes.Length; b++)
                    row.Add(CellTypes[b], Common(a, b));
                table.Add(CellTypes[a], row);
            }
            commonTypes = table;
        }
    }

    static Type Common(int a, int b)
    {
        if (a < NumericTypeCount && b < NumericTypeCount)
            return CellTypes[Math.Max(a, b)];
        if (a == b && CellTypes[a] != typeof(string))
            return CellTypes[a];
        return typeof(string);
    }
}
