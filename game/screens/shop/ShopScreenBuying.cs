using System.Collections;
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
    const string WaitKey = "shop_time_left";
    const string BoughtKey = "shop_buy_done";
    const int Success = 1, WaitResult = 10;
    const uint BoxItem = 900010;
    const string BuyQuestionKey = "shop_buy_confirm";
    const string YesKey = "btn_yes";
    const string NoKey = "btn_no";
    const string OwnedKey = "shop_owned";
    const string EquipNowKey = "shop_equip_now";
    const string WaitFormat = " {0}:{1:00}";
    const string BuyAgainCaptionKey = "shop_buy_again";
    const string LineBreak = "\n";
    const string BuyRoutine = "BuyAfterDelay";
    const float BuyDelaySeconds = 0.1f;

    // The session keeps the purchases sent and not yet answered, and hands on only the answers it
    // waits for: a resend or a late answer grants nothing. Its ledger outlives the screen, whose
    // answer still grants what was paid.
    public bool AwaitingAnswer
    {
        get {
            return ServerSession.Instance != null && ServerSession.Instance.Awaits(MessageId.ProductBuyAns);
        }
    }

    public bool CanBuy(ProductInfo product)
    {
        if (product.SecondPrice > 0 && GameState.GetSecondCurrency() < product.SecondPrice)
            return Short(1);
        if (product.ThirdPrice > 0 && GameState.GetThirdCurrency() < product.ThirdPrice)
            return Short(2);
        if (product.Price > 0 && GameState.GetCurrency() < product.Price)
            return Short(0);
        return StacksHaveRoom(product);
    }

    // Every stackable goods fits beside what the character holds; a full stack shows its notice.
    bool StacksHaveRoom(ProductInfo product)
    {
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
                Own(Notice(GameState.GetText(NoticeTitleKey), GameState.GetText(StackFullKey)));
                return false;
            }
        }
        return true;
    }

    bool Short(int kind)
    {
        Own(ShowNotEnoughCurrency(kind));
        return false;
    }

    public void BuyPendingProduct() { Purchase(pendingProduct); }

    // The busy panel stands until the purchase is done: on the device at once, through the server
    // at its answer.
    public void Purchase(ProductInfo product)
    {
        UIPrefabFactory.Instance.CreatePanel(true);
        if (!StartPurchase(product))
            UIPrefabFactory.Instance.CreatePanel(false);
    }

    // Pays on the device or asks the server; true while the server's answer is awaited.
    bool StartPurchase(ProductInfo product)
    {
        if (product == null)
            return false;
        if (product.Price == 0 || product.BuyOnServer)
        {
            // The server grants what it sells whatever the bag holds: a full stack is refused here.
            if (!StacksHaveRoom(product))
                return false;
            ServerSession session = ServerSession.Instance;
            if (session != null && session.RequestProductBuy(product.ProductId, OnProductBuyAnswer))
                return true;
            Own(ShowConnectionNotice());
            unavailableNoticeShown = true;
            return false;
        }
        if (BuyLocally(product))
            ShowBought(product);
        return false;
    }

    void ShowBought(ProductInfo product)
    {
        RefreshProductRows();
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(product.Goods[0].Kind);
        if (definition == null)
            return;
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null)
            notice.Show(string.Format(GameState.GetText(BoughtKey),
                                      TextFormat.FormatQuantity(definition.Grade, product.Name, 1, false)),
                        0.0f);
        if (OffersBuyAgain(definition))
            ShowBuyAgain(product, definition, null, 2.0f);
    }

    public void OnBuyButton()
    {
        if (selectedProductButton == null)
            return;
        var product = PayloadOf(selectedProductButton.Payload) as ProductInfo;
        pendingProduct = product;
        if (!shopMode || product == null || !CanBuy(product))
            return;
        Ask(null, 2.0f, string.Format(GameState.GetText(BuyQuestionKey), product.Name), YesKey, OnBuyConfirmed,
            product);
    }

    // A question under the buy title, answered no or by the first button, which runs onFirst with
    // the dialog holding data.
    void Ask(Transform parent, float depth, string message, string firstKey, DialogCallback onFirst, object data)
    {
        ModalDialogController dialog = Own(Dialog(parent, depth, GameState.GetText(BuyKey), message,
                                                  GameState.GetText(firstKey), GameState.GetText(NoKey)));
        if (dialog == null)
            return;
        dialog.onFirstButton = onFirst;
        dialog.userData = data;
        dialog.SetModal(true);
    }

    public void OnBuyConfirmed(ModalDialogController dialog)
    {
        var product = dialog.userData as ProductInfo;
        dialog.SetModal(false);
        pendingProduct = product;
        StartCoroutine(BuyRoutine, product);
    }

    // The busy panel shows from the decision on, and stays up through the purchase.
    IEnumerator BuyAfterDelay(ProductInfo product)
    {
        UIPrefabFactory.Instance.CreatePanel(true);
        yield return new WaitForSeconds(BuyDelaySeconds);
        pendingProduct = product;
        Purchase(product);
    }

    static bool OffersBuyAgain(TolvarItemDef.ItemData definition)
    {
        return definition.StackLimit > 1 && definition.Category != TolvarItemDef.ItemCategory.Gold &&
               definition.Category != TolvarItemDef.ItemCategory.SpecialUsable;
    }

    void ShowBuyAgain(ProductInfo product, TolvarItemDef.ItemData definition, Transform parent, float depth)
    {
        ItemInfo held = GameState.FindItem((uint)definition.Type);
        string message = string.Format(GameState.GetText(BuyQuestionKey), product.Name) + LineBreak +
                         GameState.GetText(OwnedKey) + " " + (held == null ? 0 : held.Count);
        Ask(parent, depth, message, BuyAgainCaptionKey, OnBuyConfirmed, product);
    }

    public bool BuyLocally(ProductInfo product)
    {
        if (!CanBuy(product))
            return false;
        if (!string.IsNullOrEmpty(product.PriceText))
        {
            GameLog.LogError("A store's product is not sold for game currency: " + product.Name);
            return false;
        }
        if (product.SecondPrice > 0)
            GameState.ChangeCurrency(CurrencyKind.Second, -(long)product.SecondPrice);
        else if (product.ThirdPrice > 0)
            GameState.ChangeCurrency(CurrencyKind.Third, -(long)product.ThirdPrice);
        else if (product.Price > 0)
        {
            GameState.ChangeCurrency(CurrencyKind.First, -(long)product.Price);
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
        TolvarItemDef.ItemData definition =
            product.Goods.Count == 0 ? null : ShopCatalogue.Definition(product.Goods[0].Kind);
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
        default: stats.ShopSpendOther = Saturated(stats.ShopSpendOther, product.Price); break;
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
                GameState.ChangeCurrency(CurrencyKind.Second, goods.Amount);
            else if (goods.Kind == ShopCatalogue.FirstCurrencyGoods)
                GameState.ChangeCurrency(CurrencyKind.First, goods.Amount);
            else
                GrantEntry(NewEntry(definition, goods));
        }
        RefreshCurrencyLabels();
        GameState.SaveGame();
    }

    // Equipment carries the server's unique id; anything else comes as a stack of the amount.
    static ItemInfo NewEntry(TolvarItemDef.ItemData definition, GoodsInfo goods)
    {
        ItemInfo entry = definition.NewEntry();
        if (definition.IsEquipment())
            entry.Serial = goods.Serial;
        else
            entry.Count = goods.Amount;
        return entry;
    }

    public void OnProductBuyAnswer(ProductBuyAns answer)
    {
        // The screen may have closed while the answer was on its way: the goods are paid for and
        // go to the bag all the same, without the screen's rows, popups and offers.
        bool open = this != null;
        if (answer == null)
        {
            LostAnswer(open);
            return;
        }
        ProductInfo product = AnsweredProduct(answer.ProductId);
        bool special = false;
        bool isBox = product != null && IsBoxProduct(product, out special);
        AccountAnswers.Purchase purchase = AccountAnswers.ApplyPurchase(answer, product, isBox);
        if (purchase.Result != Success || !purchase.Delivered)
        {
            if (open && purchase.Result != Success)
                ShowBuyError(purchase.Result, answer.WaitSeconds);
            UIPrefabFactory.Instance.CreatePanel(false);
            return;
        }
        TolvarItemDef.ItemData first = purchase.First;
        List<ItemInfo> received = purchase.Equipment;
        if (open)
        {
            foreach (ItemInfo added in purchase.Added)
                AddInventorySlot(added);
            RelayoutInventory();
            // A new entry's slot marker plays from its start, so the eye finds it in the bag.
            foreach (ItemInfo added in purchase.Added)
                FlashSlotOf(added);
            RefreshProductRows();
            if (isBox && answer.Goods.Count > 0)
                ShowBoxResult(product.Name, special, answer.Goods[0]);
        }
        // A box's contents reach the labels when its popup reveals them; a closed shop shows none.
        if (isBox && !open)
            RefreshCurrencyLabels();
        if (open && !isBox && product != null && first != null)
        {
            TimedNotice notice = TimedNotice.Instance;
            if (notice != null)
                notice.Show(string.Format(GameState.GetText(BoughtKey),
                                          TextFormat.FormatQuantity(first.Grade, product.Name, 1, false)),
                            1.0f);
            if (OffersBuyAgain(first))
                ShowBuyAgain(product, first, transform, -1.0f);
            else if (received.Count > 0 && first.IsEquipment() && CanWear(first))
                OfferToEquip(product, received);
        }
        UIPrefabFactory.Instance.CreatePanel(false);
    }

    // The connection went with the answer: nothing is granted, and the player is told. Goods the
    // server took the price of come in its gift list at the next login.
    void LostAnswer(bool open)
    {
        UIPrefabFactory.Instance.CreatePanel(false);
        if (open)
            Own(ShowConnectionNotice());
    }

    void OfferToEquip(ProductInfo product, List<ItemInfo> received)
    {
        Ask(transform, -1.0f, string.Format(GameState.GetText(EquipNowKey), product.Name), YesKey, OnEquipNowConfirmed,
            received);
    }

    public void OnEquipNowConfirmed(ModalDialogController dialog)
    {
        var received = dialog == null ? null : dialog.userData as List<ItemInfo>;
        if (this == null || received == null)
            return;
        bool worn = false;
        foreach (ItemInfo entry in received)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
            if (definition == null)
            {
                GameLog.LogError("Equipment to put on without an item definition: " + entry.ItemType);
                continue;
            }
            if (!CanWear(definition))
                continue;
            Dress(entry, definition, true);
            PlaceEquipIcon(definition, entry);
            worn = true;
        }
        if (!worn)
            return;
        GameState.SaveGame();
        GameLog.Log("Put on from the shop: " +
                    string.Join(", ", received.Select(e => e.ItemType.ToString()).ToArray()));
        RefreshStatPanel();
        ResetModelToEquipped();
        RefreshWornMarks();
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
            message = GameState.GetText(WaitKey) + string.Format(WaitFormat, hours, minutes);
        }
        else
        {
            title = GameState.GetText(ErrorTitleKey);
            message = GameState.GetEnumText((BuyResult)result);
        }
        Transform parent = camera == null ? null : camera.transform;
        ModalDialogController dialog = Own(Dialog(parent, 2.0f, title, message, GameState.GetText(ConfirmKey), null));
        if (dialog != null)
            dialog.SetModal(true);
    }
}
