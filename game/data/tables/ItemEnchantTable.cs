using System.Collections.Generic;
using ItemType = TolvarItemDef.ItemType;

// The enchantment steps of equipment, kept by item grade (1 to 3): grade 1 reaches step 4, grades
// 2 and 3 step 7, grade 0 none. A row under an item type itself would take precedence.
public static class ItemEnchantTable
{
    static Dictionary<ItemType, List<TolvarItemDef.ItemEnchantData>> table;

    // Grade, step, bonus, materials, base cost, cost factor, success rate.
    static readonly int[][] Rows = {
        new[] { 1, 1, 4, 1, 100, 60, 100 }, new[] { 1, 2, 4, 3, 200, 60, 70 }, new[] { 1, 3, 12, 6, 300, 60, 50 },
        new[] { 1, 4, 20, 9, 500, 60, 30 }, new[] { 2, 1, 3, 2, 0, 57, 90 },   new[] { 2, 2, 4, 5, 0, 57, 70 },
        new[] { 2, 3, 5, 8, 0, 57, 60 },    new[] { 2, 4, 6, 10, 0, 57, 55 },  new[] { 2, 5, 8, 14, 0, 57, 35 },
        new[] { 2, 6, 10, 19, 0, 57, 25 },  new[] { 2, 7, 15, 25, 0, 57, 20 }, new[] { 3, 1, 3, 3, 0, 57, 90 },
        new[] { 3, 2, 4, 6, 0, 57, 70 },    new[] { 3, 3, 5, 9, 0, 57, 60 },   new[] { 3, 4, 6, 12, 0, 57, 50 },
        new[] { 3, 5, 8, 16, 0, 57, 40 },   new[] { 3, 6, 10, 22, 0, 57, 20 }, new[] { 3, 7, 15, 28, 0, 57, 10 },
    };

    public static TolvarItemDef.ItemEnchantData GetEnchantStep(ItemType type, uint step)
    {
        List<TolvarItemDef.ItemEnchantData> rows = RowsOf(type);
        return rows == null ? null : rows.Find(r => r.Step == step);
    }

    public static int GetMaxEnchantLevel(ItemType type)
    {
        List<TolvarItemDef.ItemEnchantData> rows = RowsOf(type);
        return rows == null ? 0 : rows.Count;
    }

    static List<TolvarItemDef.ItemEnchantData> RowsOf(ItemType type)
    {
        Fill();
        List<TolvarItemDef.ItemEnchantData> rows;
        if (table.TryGetValue(type, out rows))
            return rows;
        TolvarItemDef.ItemData data = ItemDataTable.GetItemData(type);
        if (data == null)
            return null;
        return table.TryGetValue((ItemType)data.Grade, out rows) ? rows : null;
    }

    public static void Fill()
    {
        if (table != null)
            return;
        table = new Dictionary<ItemType, List<TolvarItemDef.ItemEnchantData>>();
        foreach (int[] r in Rows)
        {
            var key = (ItemType)r[0];
            List<TolvarItemDef.ItemEnchantData> rows;
            if (!table.TryGetValue(key, out rows))
                table.Add(key, rows = new List<TolvarItemDef.ItemEnchantData>());
            rows.Add(new TolvarItemDef.ItemEnchantData {
                Key = key,
                Step = (uint)r[1],
                Bonus = r[2],
                CompoundBonus = r[2],
                MaterialCount = r[3],
                BaseCost = (uint)r[4],
                CostFactor = (uint)r[5],
                Rate = r[6],
            });
        }
    }
}
