using System.Collections.Generic;
using qirn.Shop;
using VarurIzorov;

// Boxes: the popup that reveals what a bought box gave, and opening a box on the device, where the
// silver box gives first currency or graded equipment and the gold box graded equipment only (no
// price is taken and nothing is saved there).
public partial class ShopScreen
{
    const uint GoldBoxItem = 900011;
    const string BoxResultPath = "UI/BoxResultPopup";

    // Made once and kept for the process; a destroyed one is made again.
    public static GameObject boxResultPrefab;
    public static BoxResultPopup boxResultPopup;

    public void ShowBoxResult(string productName, bool special, GoodsInfo goods)
    {
        if (boxResultPopup == null)
        {
            if (boxResultPrefab == null)
                boxResultPrefab = Resources.Load(BoxResultPath, typeof(GameObject)) as GameObject;
            if (boxResultPrefab == null)
            {
                GameLog.LogError("The box result popup cannot be loaded from " + BoxResultPath);
                return;
            }
            var copy = (GameObject)Instantiate(boxResultPrefab);
            boxResultPopup = copy.GetComponent(typeof(BoxResultPopup)) as BoxResultPopup;
            if (boxResultPopup == null)
            {
                GameLog.LogError("The box result popup has no BoxResultPopup");
                return;
            }
        }
        boxResultPopup.Open(productName, special, goods, BuyPendingProduct);
    }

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
                GameState.ChangeCurrency(CurrencyKind.First, Random.Range(10, 50) * 100);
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
            if (definition.Grade == grade && definition.IsEquipment() && definition.Requirement != null &&
                definition.Requirement.CharacterKind == kind)
                candidates.Add(definition);
        if (candidates.Count == 0)
            return false;
        GrantEntry(candidates[Random.Range(0, candidates.Count)].NewEntry());
        return true;
    }
}
