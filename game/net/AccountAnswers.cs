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
    // The currencies as the item table names them.
    const uint CurrencyItem = 900005;
    const uint PassItem = 900006;
    const uint ThirdCurrencyItem = 900007;
    const uint TowerKeysBought = 5;
    const float NoticeSeconds = 3.0f;

    // A claimed gift: the currencies, named by the protocol's goods kinds or the item table's,
    // raise their balances; anything else goes into the inventory as new, equipment with its
    // range and options as a bought piece has them.
    public static void ApplyGoods(IList<GoodsInfo> goods)
    {
        foreach (GoodsInfo entry in goods)
        {
            switch (ItemKind(entry.Kind))
            {
            case CurrencyItem: GameState.ChangeCurrency(CurrencyKind.First, entry.Amount); break;
            case PassItem: GameState.ChangeCurrency(CurrencyKind.Second, entry.Amount); break;
            case ThirdCurrencyItem: GameState.ChangeCurrency(CurrencyKind.Third, entry.Amount); break;
            default:
                TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.Kind);
                GameState.AddItem(definition != null ? definition.GrantedEntry(entry.Amount, entry.Serial)
                                                     : new ItemInfo { ItemType = entry.Kind, Count = entry.Amount,
                                                                      Serial = entry.Serial },
                                  true);
                break;
            }
        }
        GameState.ShowBalances();
    }

    // A claimed gift: its goods and its delivered record are saved together; false for a gift taken
    // before, which is not taken again.
    public static bool ApplyGift(uint giftId, IList<GoodsInfo> goods)
    {
        if (!GameState.RecordDelivery(giftId))
            return false;
        ApplyGoods(goods);
        GameState.SaveGame();
        return true;
    }

    // The item a goods kind names: the protocol's currency kinds are the item table's currencies.
    public static uint ItemKind(uint kind)
    {
        switch (kind)
        {
        case FirstCurrencyGoods: return CurrencyItem;
        case SecondCurrencyGoods: return PassItem;
        case ThirdCurrencyGoods: return ThirdCurrencyItem;
        default: return kind;
        }
    }

    // What a purchase answer did, for the shop to show: its result, whether it was delivered now
    // (not before), the first goods' definition, and the entries it granted, those new to the
    // inventory and the equipment among them all.
    public class Purchase
    {
        public int Result;
        public bool Delivered;
        public TolvarItemDef.ItemData First;
        public readonly List<ItemInfo> Added = new List<ItemInfo>();
        public readonly List<ItemInfo> Equipment = new List<ItemInfo>();
    }

    // The balances the answer names stand for a success and for a failure short of that currency;
    // a success charges the product's first-currency price and grants its goods (of a box only the
    // first, which is what it held). The balances are shown once, when all is applied; for a box,
    // before its contents, which its popup shows when it reveals them.
    public static Purchase ApplyPurchase(ProductBuyAns answer, ProductInfo product, bool box)
    {
        var purchase = new Purchase { Result = (int)answer.Result };
        if ((purchase.Result == 1 || purchase.Result == 3) && answer.SecondCurrency != GameState.GetSecondCurrency())
            GameState.SetSecondCurrency(answer.SecondCurrency);
        if ((purchase.Result == 1 || purchase.Result == 8) && answer.ThirdCurrency != GameState.GetThirdCurrency())
            GameState.SetThirdCurrency(answer.ThirdCurrency);
        if (purchase.Result != 1)
        {
            GameState.ShowBalances();
            GameState.SaveGame();
            return purchase;
        }
        // A purchase delivered before is not taken again.
        purchase.Delivered = GameState.RecordDelivery(answer.Field7);
        if (!purchase.Delivered)
        {
            GameState.ShowBalances();
            return purchase;
        }
        if (product != null && product.Price != 0)
            GameState.ChangeCurrency(CurrencyKind.First, -(long)product.Price);
        if (box)
            GameState.ShowBalances();
        foreach (GoodsInfo entry in answer.Goods)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.Kind);
            if (definition == null)
            {
                GameLog.LogError(
                    string.Format("Purchase of product {0} grants unknown item {1}", answer.ProductId, entry.Kind));
                continue;
            }
            // The second currency's goods are in the balance the answer named.
            if (entry.Kind == CurrencyItem)
                GameState.ChangeCurrency(CurrencyKind.First, entry.Amount);
            else if (entry.Kind != PassItem)
            {
                ItemInfo granted = definition.GrantedEntry(entry.Amount, entry.Serial);
                if (GameState.AddItem(granted, true))
                    purchase.Added.Add(granted);
                if (definition.IsEquipment())
                    purchase.Equipment.Add(granted);
            }
            if (purchase.First == null)
                purchase.First = definition;
            if (box)
                break;
        }
        if (!box)
            GameState.ShowBalances();
        GameState.SaveGame();
        return purchase;
    }

    // The keys are bought for the second currency at the price the request named; false, with
    // nothing changed, when the server refused them or they were delivered before.
    public static bool ApplyTowerKey(BuyTowerKeyAns answer, uint price)
    {
        if (answer.Result != BuyTowerKeyResult.Value1 || !GameState.RecordDelivery(answer.Field2))
            return false;
        if (!GameState.SpendCurrency(CurrencyKind.Second, price))
            GameLog.LogWarning("The tower keys' price " + price +
                               " exceeds the balance; it stays until the server's next record");
        GameState.SetTowerKeys(TowerKeysBought);
        GameState.ShowBalances();
        GameState.SaveGame();
        return true;
    }

    internal static void Notice(string text)
    {
        if (NetScene.Screens != null)
            NetScene.Screens.QueueNotice(text, NoticeSeconds);
    }
}
