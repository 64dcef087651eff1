using System.Collections.Generic;
using VarurIzorov;

// The statistics of every monster kind by level: seventeen tables of 40 rows, keyed by the kind's
// race identifier, built once when the component wakes and never changed afterwards.
public partial class MonsterStatTable : MonoBehaviour
{
    const int IntegerColumns = 3;
    const int FloatColumns = 12;

    static MonsterStatTable instance;

    internal RaceStatTables statsByRace = new RaceStatTables();
    internal List<MonsterStatRow> rowBuffer = new List<MonsterStatRow>();

    public static MonsterStatTable Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(MonsterStatTable)) as MonsterStatTable;
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(transform.gameObject);
        DontDestroyOnLoad(this);
        FillTables();
    }

    // The row of a kind at a level; every level above the table gives its last row. None for a
    // kind without a table, and none for a level below 1 too: a level read from a spawn message
    // can be anything, and the caller logs a missing row.
    public MonsterStatRow GetStats(int race, int level)
    {
        MonsterStatRow[] rows;
        if (!statsByRace.TryGetValue(race, out rows) || level < 1)
            return null;
        return rows[Mathf.Min(rows.Length, level) - 1];
    }

    public int GetRowCount(int race)
    {
        MonsterStatRow[] rows;
        return statsByRace.TryGetValue(race, out rows) ? rows.Length : 0;
    }

    // Adds one kind's table; a key already present throws and keeps the table stored first.
    void Fill(int race, int[] integers, float[] floats)
    {
        rowBuffer.Clear();
        int levels = integers.Length / IntegerColumns;
        for (int i = 0; i < levels; i++)
        {
            int n = i * IntegerColumns, f = i * FloatColumns;
            rowBuffer.Add(new MonsterStatRow {
                level = i + 1,
                attack = integers[n],
                hp = integers[n + 1],
                expReward = integers[n + 2],
                attackSpeedScale = floats[f],
                moveSpeed = floats[f + 1],
                criticalChance = floats[f + 2],
                normalChance = floats[f + 3],
                reserve0 = floats[f + 4],
                specialChance = floats[f + 5],
                recoveryScale = floats[f + 6],
                decisionInterval = floats[f + 7],
                accuracy = floats[f + 8],
                defence = floats[f + 9],
                reserve2 = floats[f + 10],
                evadeChance = floats[f + 11],
            });
        }
        statsByRace.Add(race, rowBuffer.ToArray());
    }
}
