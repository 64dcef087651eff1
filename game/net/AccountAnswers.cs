using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;

// What the account server's answers grant, applied to the game state: a gift's goods, a purchase
// and a tower key. Amounts the server adds stop at the currency limit.
public static class AccountAnswers
{
    public const uint FirstCurrencyGoods = 165;
    public const uint SecondCurrencyGoods = 166;
    public const uint ThirdCurrencyGoods = 167;
    const uint CurrencyItem = 900005;
    const uint PassItem = 900006;
    const uint TowerKeysBought = 5;
    const string BoughtKey = "shop_bought";
    const string TowerKeysKey = "tower_keys";
    const string WaitKey = "shop_wait";
    const float NoticeSeconds = 3.0f;

    // A claimed gift: currencies by their goods kind, anything else into the inventory as new.
    public static void ApplyGoods(IList<GoodsInfo> goods)
    {
        foreach (GoodsInfo entry in goods)
        {
            switch (entry.Kind)
            {
            case FirstCurrencyGoods:
                GameState.ChangeCurrency(CurrencyKind.First, entry.Amount);
                break;
            case SecondCurrencyGoods:
                GameState.ChangeCurrency(CurrencyKind.Second, entry.Amount);
                break;
            case ThirdCurrencyGoods:
                GameState.ChangeCurrency(CurrencyKind.Third, entry.Amount);
                break;
            default:
                GameState.AddItem(new ItemInfo { ItemType = entry.Kind, Count = entry.Amount, Serial = entry.Serial }, true);
                continue;
            }
            RefreshCurrencies();
        }
    }

    public static void ApplyPurchase(ProductBuyAns answer, IList<ProductInfo> catalogue)
    {
        int result = (int)answer.Result;
        if ((result == 1 || result == 3) && answer.SecondCurrency != GameState.GetSecondCurrency())
        {
            GameState.SetSecondCurrency(answer.SecondCurrency);
            RefreshCurrencies();
        }
        if ((result == 1 || result == 8) && answer.ThirdCurrency != GameState.GetThirdCurrency())
        {
            GameState.SetThirdCurrency(answer.ThirdCurrency);
            RefreshCurrencies();
        }
        if (result != 1)
        {
            GameState.SaveGame();
            Notice(result == 10
                ? string.Format(GameState.GetText(WaitKey), answer.WaitSeconds / 3600, answer.WaitSeconds % 3600 / 60)
                : GameState.GetEnumText(answer.Result));
            return;
        }
        ProductInfo product = null;
        foreach (ProductInfo candidate in catalogue)
            if (candidate.ProductId == answer.ProductId)
            {
                product = candidate;
                break;
            }
        if (product != null && product.Price != 0)
            GameState.ChangeCurrency(CurrencyKind.First, -(long)product.Price);
        foreach (GoodsInfo entry in answer.Goods)
        {
            if (entry.Kind == CurrencyItem)
            {
                GameState.ChangeCurrency(CurrencyKind.First, entry.Amount);
                continue;
            }
            if (entry.Kind == PassItem)
                continue;
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.Kind);
            if (definition == null)
            {
                GameLog.LogError(string.Format("Purchase of product {0} grants unknown item {1}", answer.ProductId, entry.Kind));
                continue;
            }
            if (definition.IsEquipment())
                GameState.AddItem(new ItemInfo { ItemType = entry.Kind, Count = 1, Serial = entry.Serial }, true);
            else
                GameState.AddItem(new ItemInfo { ItemType = entry.Kind, Count = entry.Amount }, true);
        }
        RefreshCurrencies();
        GameState.SaveGame();
        Notice(string.Format(GameState.GetText(BoughtKey), product == null ? "" : product.Name));
    }

    // The keys are bought for the second currency at the price the request named.
    public static void ApplyTowerKey(BuyTowerKeyAns answer, uint price)
    {
        if (answer.Result != BuyTowerKeyResult.Value1)
        {
            Notice(GameState.GetEnumText(answer.Result));
            return;
        }
        if (!GameState.SpendCurrency(CurrencyKind.Second, price))
            GameLog.LogWarning("The tower keys' price " + price + " exceeds the balance; it stays until the server's next record");
        GameState.SetTowerKeys(TowerKeysBought);
        RefreshCurrencies();
        GameState.SaveGame();
        Notice(string.Format(GameState.GetText(BoughtKey), GameState.GetText(TowerKeysKey)));
    }

    internal static void RefreshCurrencies()
    {
        if (NetScene.Screens != null)
            NetScene.Screens.RefreshCurrencyLabels();
    }

    internal static void Notice(string text)
    {
        if (NetScene.Screens != null)
            NetScene.Screens.QueueNotice(text, NoticeSeconds);
    }
}
