using System.Collections.Generic;
using ItemType = TolvarItemDef.ItemType;

// Three enhancement materials of one level band combine into one of the next.
public static class ItemCompositionTable
{
    static Dictionary<ItemType, TolvarItemDef.ItemCompositionData> table;

    public static TolvarItemDef.ItemCompositionData GetComposition(ItemType type)
    {
        Fill();
        TolvarItemDef.ItemCompositionData row;
        return table.TryGetValue(type, out row) ? row : null;
    }

    public static void Fill()
    {
        if (table != null)
            return;
        table = new Dictionary<ItemType, TolvarItemDef.ItemCompositionData>();
        Add(ItemType.Item900020, 3, ItemType.Item900021, 1, 100, 1, 90);
        Add(ItemType.Item900021, 3, ItemType.Item900022, 1, 500, 2, 80);
    }

    static void Add(ItemType source, int sourceCount, ItemType result, int resultCount, int cost, int secondCost,
                    int rate)
    {
        table.Add(source, new TolvarItemDef.ItemCompositionData {
            Source = (int)source,
            SourceCount = sourceCount,
            Result = (int)result,
            ResultCount = resultCount,
            Spare = 0,
            Cost = cost,
            SecondCost = secondCost,
            Rate = rate,
        });
    }
}
