using System;
using System.Collections.Generic;

// The monster stat tables by kind. Kinds are race numbers, small and not negative, so a table is
// found by one bounds check and one array read, with no hashing; the kinds are kept in the order
// they were added.
public class RaceStatTables
{
    // Far above every kind the game has; bounds the index array.
    const int KindLimit = 1024;

    MonsterStatRow[][] byKind = new MonsterStatRow[0][];
    readonly List<int> kinds = new List<int>();

    public IList<int> Keys
    {
        get {
            return kinds.AsReadOnly();
        }
    }

    public MonsterStatRow[] this[int kind]
    {
        get
        {
            MonsterStatRow[] rows;
            if (!TryGetValue(kind, out rows))
                throw new KeyNotFoundException("No stat table for kind " + kind);
            return rows;
        }
    }

    public bool TryGetValue(int kind, out MonsterStatRow[] rows)
    {
        MonsterStatRow[][] tables = byKind;
        if ((uint)kind < (uint)tables.Length)
        {
            rows = tables[kind];
            return rows != null;
        }
        rows = null;
        return false;
    }

    // A kind already present throws and keeps the table stored first.
    public void Add(int kind, MonsterStatRow[] rows)
    {
        if (rows == null)
            throw new ArgumentNullException("rows");
        if (kind < 0 || kind >= KindLimit)
            throw new ArgumentOutOfRangeException("kind", kind, "a kind is a race number below " + KindLimit);
        if (kind < byKind.Length && byKind[kind] != null)
            throw new ArgumentException("A stat table for kind " + kind + " is already present");
        if (kind >= byKind.Length)
            Array.Resize(ref byKind, kind + 1);
        byKind[kind] = rows;
        kinds.Add(kind);
    }

    public void Clear()
    {
        byKind = new MonsterStatRow[0][];
        kinds.Clear();
    }
}
