using System.Collections.Generic;
using System.Linq;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// Buying: first-currency goods are paid and granted on the device, the others through the server.
public partial class ShopScreen
{
    const string StackFullKey = "shop_stack_full";
    const string ErrorTitleKey = "error";
    const string WaitKey = "shop_wait";
    const string BoughtKey = "shop_bought";
    const int Success = 1, SecondShort = 3, ThirdShort = 8, WaitResult = 10;
    const uint BoxItem = 900010;

    // Purchase requests sent and not yet answered, by product: an answer without one (a resend, a
    // late callback) grants nothing.
    readonly Dictionary<uint, int> awaitedAnswers = new Dictionary<uint, int>();

    public bool AwaitingAnswer { get { return awaitedAnswers.Values.Any(n => n > 0); } }

    public bool CanBuy(ProductInfo product)
    {
        if (product.SecondPrice > 0 && GameState.GetSecondCurrency() < product.SecondPrice)
            return Short(1);
        if (product.ThirdPrice > 0 && GameState.GetThirdCurrency() < product.ThirdPrice)
            return Short(2);
        if (product.Price > 0 && GameState.GetCurrency() < product.Price)
            return Short(0);
        foreach (GoodsInfo goods in product.Goods)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(goods.Kind);
            if (definition == null)
                return false;
            if (definition.StackLimit <= 1)
                continue;
            ItemInfo held = GameState.FindItem(goods.Kind);
            // Summed as 64 bits: a count near the top of its range must not wrap below the limit.
            if (held != null && (ulong)held.Count + goods.Amount > (ulong)definition.StackLimit)
            {
                Notice(GameState.GetText(NoticeTitleKey), GameState.GetText(StackFullKey));
                return false;
            }
        }
        return true;
    }

    static bool Short(int kind)
    {
        ShowNotEnoughCurrency(kind);
        return false;
    }

    public void BuyPendingProduct() { Purchase(pendingProduct); }

    public void Purchase(ProductInfo product)
    {
        if (product == null)
            return;
        if (product.Price == 0 || product.BuyOnServer)
        {
            ServerSession session = ServerSession.Instance;
            if (session == null || !session.RequestProductBuy(product.ProductId, OnProductBuyAnswer))
            {
                ShowConnectionNotice();
                unavailableNoticeShown = true;
                return;
            }
            int waiting;
            awaitedAnswers.TryGetValue(product.ProductId, out waiting);
            awaitedAnswers[product.ProductId] = waiting + 1;
            UIPrefabFactory.Instance.CreatePanel(true);
            return;
        }
        if (!BuyLocally(product))
            return;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(product.Goods[0].Kind);
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null && definition != null)
            notice.Show(string.Format(GameState.GetText(BoughtKey), TextFormat.FormatQuantity(definition.Grade, product.Name, 1, false)), 0.0f);
    }

    public bool BuyLocally(ProductInfo product)
    {
        if (!CanBuy(product))
            return false;
        if (product.SecondPrice > 0)
            GameState.SetSecondCurrency(GameState.GetSecondCurrency() - product.SecondPrice);
        else if (product.ThirdPrice > 0)
            GameState.SetThirdCurrency(GameState.GetThirdCurrency() - product.ThirdPrice);
        else if (product.Price > 0)
        {
            GameState.SetCurrency(GameState.GetCurrency() - product.Price);
            BookSpending(product);
        }
        else
        {
            GameLog.LogError("Shop product without a price: " + product.Name);
            return false;
        }
        RefreshCurrencyLabels();
        GrantGoods(product);
        return true;
    }

    static void BookSpending(ProductInfo product)
    {
        StatInfo stats = GameState.GetStatBlock();
        TolvarItemDef.ItemData definition = product.Goods.Count == 0 ? null : ShopCatalogue.Definition(product.Goods[0].Kind);
        if (stats == null || definition == null)
            return;
        switch (definition.Category)
        {
        case TolvarItemDef.ItemCategory.HealthPotion:
            stats.ShopSpendCategory7 = Saturated(stats.ShopSpendCategory7, product.Price);
            break;
        case TolvarItemDef.ItemCategory.EnergyPotion:
            stats.ShopSpendCategory8 = Saturated(stats.ShopSpendCategory8, product.Price);
            break;
        case TolvarItemDef.ItemCategory.EnhanceMaterial:
            stats.ShopSpendCategory9 = Saturated(stats.ShopSpendCategory9, product.Price);
            break;
        default:
            stats.ShopSpendOther = Saturated(stats.ShopSpendOther, product.Price);
            break;
        }
        GameState.MarkDirty();
    }

    static uint Saturated(uint value, uint amount)
    {
        return amount > uint.MaxValue - value ? uint.MaxValue : value + amount;
    }

    public void GrantGoods(ProductInfo product)
    {
        foreach (GoodsInfo goods in product.Goods)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(goods.Kind);
            if (definition == null)
            {
                GameLog.LogError("Shop goods without an item definition: " + goods.Kind);
                continue;
            }
            if (goods.Kind == ShopCatalogue.SecondCurrencyGoods)
                GameState.AddSecondCurrency(goods.Amount);
            else if (goods.Kind == ShopCatalogue.FirstCurrencyGoods)
                GameState.AddCurrency(goods.Amount);
            else
                GameState.AddItem(NewEntry(definition, goods), true);
        }
        RefreshCurrencyLabels();
        GameState.SaveGame();
    }

    static ItemInfo NewEntry(TolvarItemDef.ItemData definition, GoodsInfo goods)
    {
        var entry = new ItemInfo { ItemType = (uint)definition.Type, Count = 1 };
        if (definition.IsEquipment())
            entry.Serial = goods.Serial;
        else
            entry.Count = goods.Amount;
        return entry;
    }

    public void OnProductBuyAnswer(ProductBuyAns answer)
    {
        // The screen may have closed while the answer was on its way.
        if (this == null || answer == null)
            return;
        int waiting;
        if (!awaitedAnswers.TryGetValue(answer.ProductId, out waiting) || waiting == 0)
        {
            GameLog.Log("Purchase answer for product " + answer.ProductId + " without a request: ignored");
            return;
        }
        awaitedAnswers[answer.ProductId] = waiting - 1;
        int result = (int)answer.Result;
        if ((result == Success || result == SecondShort) && answer.SecondCurrency != GameState.GetSecondCurrency())
            GameState.SetSecondCurrency(answer.SecondCurrency);
        if ((result == Success || result == ThirdShort) && answer.ThirdCurrency != GameState.GetThirdCurrency())
            GameState.SetThirdCurrency(answer.ThirdCurrency);
        RefreshCurrencyLabels();
        if (result != Success)
        {
            GameState.SaveGame();
            ShowBuyError(result, answer.WaitSeconds);
            UIPrefabFactory.Instance.CreatePanel(false);
            return;
        }
        ProductInfo product = AnsweredProduct(answer.ProductId);
        if (product != null && product.Price > 0)
        {
            uint balance = GameState.GetCurrency();
            GameState.SetCurrency(balance > product.Price ? balance - product.Price : 0);
        }
        bool special;
        bool isBox = product != null && IsBoxProduct(product, out special);
        foreach (GoodsInfo goods in answer.Goods)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(goods.Kind);
            if (definition == null)
            {
                GameLog.LogError("Shop goods without an item definition: " + goods.Kind);
                continue;
            }
            if (goods.Kind == ShopCatalogue.FirstCurrencyGoods)
                GameState.AddCurrency(goods.Amount);
            else if (goods.Kind != ShopCatalogue.SecondCurrencyGoods)
                GameState.AddItem(NewEntry(definition, goods), true);
            if (isBox)
                break;
        }
        RefreshCurrencyLabels();
        GameState.SaveGame();
        UIPrefabFactory.Instance.CreatePanel(false);
    }

    // The product the answer names, from the server's list, else from the catalogue (the list is
    // dropped when the screen closes); null when neither has it.
    ProductInfo AnsweredProduct(uint productId)
    {
        if (productListAnswer != null)
        {
            ProductInfo listed = productListAnswer.Products.Find(p => p.ProductId == productId);
            if (listed != null)
                return listed;
        }
        foreach (ProductInfo product in catalogue.Products)
            if (product.ProductId == productId)
                return product;
        return null;
    }

    public static bool IsBoxProduct(ProductInfo product, out bool special)
    {
        special = false;
        if (product.Goods.Count != 1)
            return false;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(product.Goods[0].Kind);
        if (definition == null)
        {
            GameLog.LogError("Shop goods without an item definition: " + product.Goods[0].Kind);
            return false;
        }
        if (definition.Category != TolvarItemDef.ItemCategory.SpecialSingle)
            return false;
        special = product.Goods[0].Kind == BoxItem;
        return true;
    }

    public void ShowBuyError(int result, uint seconds)
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        string title, message;
        if (result == WaitResult)
        {
            uint hours = seconds / 3600, minutes = (seconds - hours * 3600) / 60;
            title = GameState.GetText(NoticeTitleKey);
            message = string.Format(GameState.GetText(WaitKey), hours, minutes);
        }
        else
        {
            title = GameState.GetText(ErrorTitleKey);
            message = GameState.GetEnumText((BuyResult)result);
        }
        ModalDialogController dialog = Dialog(camera == null ? null : camera.transform, 2.0f, title, message, GameState.GetText(ConfirmKey), null);
        if (dialog != null)
            dialog.SetModal(true);
    }
}
