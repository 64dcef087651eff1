using System.Collections.Generic;
using qirn.Shop;
using VarurIzorov;

// Opening a box on the device: the silver box gives first currency or graded equipment, the gold
// box graded equipment only. No price is taken and nothing is saved here.
public partial class ShopScreen
{
    const uint GoldBoxItem = 900011;

    public bool OpenBoxLocally(ProductInfo product)
    {
        bool special;
        if (product == null || !IsBoxProduct(product, out special))
            return false;
        int roll = Random.Range(0, 10000);
        uint box = product.Goods[0].Kind;
        if (box == BoxItem)
        {
            if (roll < 5000 || !GrantRandomEquipment(roll < 9500 ? 2 : 3, true))
                GameState.AddCurrency((uint)Random.Range(10, 50) * 100);
        }
        else if (box == GoldBoxItem)
            GrantRandomEquipment(roll < 9000 ? 1 : roll < 9900 ? 2 : 3, true);
        else
            return false;
        RefreshCurrencyLabels();
        return true;
    }

    // Equipment of the grade made for the character's own class (items for any class excepted).
    public bool GrantRandomEquipment(int grade, bool flag)
    {
        var candidates = new List<TolvarItemDef.ItemData>();
        int kind = (int)GameState.GetCharacterKind();
        foreach (TolvarItemDef.ItemData definition in ItemDataTable.Rows())
            if (definition.Grade == grade && definition.IsEquipment() && definition.Requirement != null
                && definition.Requirement.CharacterKind == kind)
                candidates.Add(definition);
        if (candidates.Count == 0)
            return false;
        GameState.AddItem(CreateItemInfo(candidates[Random.Range(0, candidates.Count)]), true);
        return true;
    }
}
