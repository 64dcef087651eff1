using System.Collections.Generic;
using System.Globalization;

// The quests an item option can carry: count events of one kind. The descriptions are made once,
// in the language of the first lookup.
public static class ItemQuestTable
{
    static Dictionary<int, TolvarItemDef.ItemQuestData> table;

    // Id, kind, count, skip cost.
    static readonly int[][] Rows = {
        new[] { 1, 0, 2, 2 },    new[] { 2, 0, 15, 2 },   new[] { 3, 1, 10, 2 },    new[] { 4, 1, 15, 3 },
        new[] { 5, 1, 20, 4 },   new[] { 6, 2, 10, 2 },   new[] { 7, 2, 20, 4 },    new[] { 8, 2, 30, 6 },
        new[] { 9, 2, 50, 10 },  new[] { 10, 2, 70, 15 }, new[] { 11, 3, 10, 4 },   new[] { 12, 3, 20, 8 },
        new[] { 13, 3, 30, 12 }, new[] { 14, 4, 10, 1 },  new[] { 15, 4, 20, 5 },   new[] { 16, 10, 2, 5 },
        new[] { 17, 10, 7, 10 }, new[] { 18, 5, 4, 4 },   new[] { 19, 5, 7, 7 },    new[] { 20, 6, 5, 5 },
        new[] { 21, 6, 7, 15 },  new[] { 22, 7, 10, 4 },  new[] { 23, 7, 1000, 8 }, new[] { 24, 8, 2, 4 },
        new[] { 25, 9, 2, 4 },   new[] { 26, 7, 10, 4 },  new[] { 27, 7, 200, 4 },
    };

    static readonly Dictionary<int, int[]> Targets = new Dictionary<int, int[]> {
        { 26, new[] { 90, 91, 100, 101 } },
        { 27, new[] { 40 } },
    };

    // A text that is no valid template shows as it stands rather than stopping the fill.
    static string Describe(string format, int count)
    {
        try
        {
            return string.Format(CultureInfo.InvariantCulture, format, count);
        }
        catch (System.FormatException)
        {
            return format;
        }
    }

    public static TolvarItemDef.ItemQuestData GetQuest(int id)
    {
        Fill();
        TolvarItemDef.ItemQuestData row;
        return table.TryGetValue(id, out row) ? row : null;
    }

    public static void Fill()
    {
        if (table != null)
            return;
        table = new Dictionary<int, TolvarItemDef.ItemQuestData>();
        LanguageManager language = LanguageManager.Instance;
        foreach (int[] r in Rows)
        {
            int[] targets;
            bool targeted = Targets.TryGetValue(r[0], out targets);
            string formatKey = targeted ? "quest_format_" + r[0] : "quest_format_kind" + r[1];
            string format =
                language == null ? LanguageManager.MissingText(formatKey) : language.GetText(formatKey, true);
            var row = new TolvarItemDef.ItemQuestData {
                Id = r[0],
                Key = "quest_" + r[0],
                Kind = r[1],
                Count = r[2],
                SkipCost = r[3],
                Description = Describe(format, r[2]),
                Targets = targeted ? new List<int>(targets) : null,
            };
            table.Add(row.Id, row);
        }
    }
}
