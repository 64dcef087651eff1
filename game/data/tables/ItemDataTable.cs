using System.Collections.Generic;

// Every item the game knows by its type number, built in code on the first lookup and never
// changed; the rows come from ItemDefinitions.tsv.
public static partial class ItemDataTable
{
    static Dictionary<TolvarItemDef.ItemType, TolvarItemDef.ItemData> table;

    public static TolvarItemDef.ItemData GetItemData(TolvarItemDef.ItemType type)
    {
        if (table == null)
        {
            table = new Dictionary<TolvarItemDef.ItemType, TolvarItemDef.ItemData>();
            Fill();
        }
        TolvarItemDef.ItemData data;
        return table.TryGetValue(type, out data) ? data : null;
    }

    static void Fill() { AddRows(table); }

    // The rows in the order they were added, for the checks of the table itself.
    internal static IEnumerable<TolvarItemDef.ItemData> Rows()
    {
        GetItemData(0);
        return table.Values;
    }
}
