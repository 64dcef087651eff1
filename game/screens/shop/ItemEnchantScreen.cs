using System.Collections;
using System.Globalization;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The modal screen that enchants an equipment item a level further or composes a stack of material
// into the next grade, paid in the first or the second currency. It checks costs and materials
// before asking the account server, applies the answer to the save and shows the outcome. The shop
// makes one and opens it again for each item.
public class ItemEnchantScreen : MonoBehaviour, IBackClosable
{
    const string EnchantKey = "enchant_btn";
    const string ComposeKey = "item_compose";
    const string OwnedKey = "shop_owned";
    const string SuccessKey = "enchant_success";
    const string FailureKey = "enchant_fail";
    const string ComposeSuccessKey = "compose_success";
    const string ComposeFailureKey = "compose_fail";
    const string RateKey = "enchant_rate";
    const string ConfirmKey = "btn_ok";
    const string NoticeTitleKey = "dlg_notice";
    const string FirstShortKey = "msg_need_gold";
    const string SecondShortKey = "msg_need_gems";
    const string MaterialShortKey = "enchant_need_material";
    const string EnchantRefusalAKey = "enchant_refused";
    const string EnchantRefusalBKey = "enchant_refused_level";
    const string ComposeRefusalKey = "compose_refused";
    const string ErrorWithCodeKey = "error_code";
    const string ShortageTitleKey = "shortage_title";
    const string GoToShopKey = "shortage_go_to_shop";
    const string ShopKey = "shop_title";
    const string CancelKey = "btn_cancel";
    const string Separator = " ";
    // The owned count on a line of its own below the name, which fills the slot's width.
    const string OwnedSeparator = "\n";
    const string CountPrefix = "x";
    const string RangeSeparator = "~";
    const string PlusPrefix = "+";
    const string LevelSeparator = "/";
    const string RateSuffix = ":";
    const string PercentSuffix = "%";
    const string LineBreak = "\n";
    const string OwnedClose = "";
    const string Routine = "AnimationRoutine";
    const int EnchantDone = 1, EnchantFailed = 5, ComposeDone = 1, ComposeFailed = 3;

    public UIButton titleControl;
    public PriceLabel secondPriceLabel;
    public PriceLabel firstPriceLabel;
    public UIButton payFirstButton;
    public UIButton paySecondButton;
    public SpriteText rateCaptionLabel;
    public SpriteText rateLabel;
    public SpriteSheetAnimator progressAnimation;
    public UIButton itemSlot;
    public UIButton secondSlot;
    public SpriteText needLabel;
    public SpriteText countLabel;
    public SpriteText statLabel;
    public SpriteText statGainLabel;
    public SpriteText levelLabel;
    public SpriteText beforeLabel;
    public SpriteText afterLabel;
    public Component successEffect;
    public Component decorationA, decorationB, decorationC;
    public UIButton resultOkButton;
    public Component inputGroup;
    public Component resultGroup;
    public ItemInfo item;
    public TolvarItemDef.ItemData itemData;
    public GameObject itemIcon;
    public ItemInfo secondItem;
    public TolvarItemDef.ItemData secondItemData;
    public GameObject secondIcon;
    public TolvarItemDef.ItemEnchantData enchantRow;
    public TolvarItemDef.ItemCompositionData compositionRow;
    public int inventoryIndex = -1;
    public bool composeMode;
    public Vector3 itemSlotHome;
    public Vector3 secondSlotHome;
    // A request sent and not yet answered: an answer without one (a resend, a late callback) is
    // not applied.
    public bool awaitingAnswer;
    bool slotHomesKept;

    void Start() { BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver); }

    // Kept at the first open, before anything moves the slots: the first open comes before Start.
    void KeepSlotHomes()
    {
        if (slotHomesKept)
            return;
        slotHomesKept = true;
        if (itemSlot != null)
            itemSlotHome = itemSlot.transform.localPosition;
        if (secondSlot != null)
            secondSlotHome = secondSlot.transform.localPosition;
    }

    // Hidden or destroyed with the shop (the menu's back button leaves it open): taps no longer reach it.
    void OnDisable()
    {
        ReleaseIcons();
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
    }

    public void ReleaseIcons()
    {
        if (itemIcon != null)
            Destroy(itemIcon);
        if (secondIcon != null)
            Destroy(secondIcon);
        itemIcon = secondIcon = null;
    }

    // The icon is a copy the screen takes over, kept or not.
    public void Open(TolvarItemDef.ItemData definition, ItemInfo entry, GameObject icon)
    {
        // Another item now: an answer still awaited for the last one must not change this one.
        StopCoroutine(Routine);
        awaitingAnswer = false;
        ReleaseIcons();
        KeepSlotHomes();
        if (!TakeItem(definition, entry))
        {
            if (icon != null)
                Destroy(icon);
            return;
        }
        itemIcon = icon;
        Place(icon, itemSlot);
        Place(secondIcon, secondSlot);
        Refresh();
        UIRootController.SetModalBlocker(transform, true);
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
        SetView(false, true);
        if (progressAnimation != null)
            progressAnimation.gameObject.SetActiveRecursively(false);
    }

    bool TakeItem(TolvarItemDef.ItemData definition, ItemInfo entry)
    {
        if (definition == null || entry == null || (uint)definition.Type != entry.ItemType)
            return false;
        itemData = definition;
        item = entry;
        inventoryIndex = GameState.IndexOfItem(entry);
        if (inventoryIndex == -1)
            return false;
        composeMode = definition.CanCompose();
        secondIcon = CreateSecondIcon();
        return secondIcon != null;
    }

    static void Place(GameObject icon, Component slot)
    {
        if (icon == null || slot == null)
            return;
        icon.transform.parent = slot.transform;
        icon.transform.localPosition = Vector3.forward * -0.1f;
        icon.transform.localRotation = Quaternion.identity;
    }

    GameObject CreateSecondIcon()
    {
        TolvarItemDef.ItemType wanted;
        if (composeMode)
        {
            compositionRow = ItemCompositionTable.GetComposition(itemData.Type);
            wanted = (TolvarItemDef.ItemType)compositionRow.Result;
        }
        else
            wanted = itemData.GetEnchantMaterial();
        secondItemData = ItemDataTable.GetItemData(wanted);
        return secondItemData == null ? null : ShopScreen.CreateItemIcon(secondItemData, 1.0f);
    }

    public bool Refresh() { return composeMode ? RefreshCompose() : RefreshEnchant(); }

    bool RefreshCompose()
    {
        string name = itemData.GetName();
        SetCaption(titleControl, GameState.GetText(ComposeKey) + Separator + name);
        uint have = item == null ? 0 : item.Count;
        SetCaption(itemSlot, name + OwnedSeparator + GameState.GetText(OwnedKey) + " " + Decimal(have));
        SetCaption(secondSlot, secondItemData.GetName());
        bool enough = (long)compositionRow.SourceCount <= have;
        if (needLabel != null)
            needLabel.SetColor(enough ? Color.white : Color.red);
        ShowPayButtons(enough);
        SetText(needLabel, CountPrefix + Decimal(compositionRow.SourceCount));
        SetText(countLabel, CountPrefix + Decimal(compositionRow.ResultCount));
        SetText(statLabel, "");
        SetText(statGainLabel, "");
        Shown(levelLabel, false);
        SetPrices(compositionRow.Cost, compositionRow.SecondCost);
        SetCaption(payFirstButton, GameState.GetText(ComposeKey));
        SetCaption(paySecondButton, GameState.GetText(ComposeKey));
        return true;
    }

    bool RefreshEnchant()
    {
        string name = itemData.GetName();
        SetCaption(titleControl, GameState.GetText(EnchantKey) + Separator + name);
        SetCaption(itemSlot, name);
        secondItem = GameState.FindItem((uint)secondItemData.Type);
        uint have = secondItem == null ? 0 : secondItem.Count;
        SetCaption(secondSlot, secondItemData.GetName() + OwnedSeparator + GameState.GetText(OwnedKey) + " " +
                                   Decimal(have) + OwnedClose);
        enchantRow = ItemEnchantTable.GetEnchantStep(itemData.Type, item.Field7 + 1);
        if (enchantRow == null)
            return false;
        bool enough = (long)enchantRow.MaterialCount <= have;
        if (countLabel != null)
            countLabel.SetColor(enough ? Color.white : Color.red);
        ShowPayButtons(enough);
        SetText(needLabel, "");
        SetText(countLabel, CountPrefix + Decimal(enchantRow.MaterialCount));
        uint gain9, gain11;
        StatGains(itemData, item, enchantRow, out gain9, out gain11);
        if (itemData.IsWeapon())
        {
            SetText(statLabel, Decimal(item.Field9) + RangeSeparator + Decimal(item.Field11));
            SetText(statGainLabel, PlusPrefix + Decimal(gain9) + RangeSeparator + Decimal(gain11));
        }
        else if (itemData.IsArmor())
        {
            SetText(statLabel, Decimal(item.Field9));
            SetText(statGainLabel, PlusPrefix + Decimal(gain9));
        }
        Shown(levelLabel, true);
        SetText(levelLabel,
                Decimal(item.Field7) + LevelSeparator + Decimal(ItemEnchantTable.GetMaxEnchantLevel(itemData.Type)));
        SetPrices(enchantRow.GetCost(itemData.Level), enchantRow.GetSecondCost(itemData.Level));
        SetCaption(payFirstButton, GameState.GetText(EnchantKey));
        SetCaption(paySecondButton, GameState.GetText(EnchantKey));
        SetText(rateCaptionLabel, GameState.GetText(RateKey) + RateSuffix);
        // The caption beside it names the rate: the figure alone follows it.
        SetText(rateLabel, Decimal(enchantRow.Rate) + PercentSuffix);
        return true;
    }

    // What the next level adds to each stat value; a gain that rounds to 0 shows as 1.
    public static void StatGains(TolvarItemDef.ItemData definition, ItemInfo entry, TolvarItemDef.ItemEnchantData next,
                                 out uint gain9, out uint gain11)
    {
        float current = 0;
        for (uint level = 1; level <= entry.Field7; level++)
        {
            TolvarItemDef.ItemEnchantData row = ItemEnchantTable.GetEnchantStep(definition.Type, level);
            if (row != null)
                current += row.Bonus;
        }
        float upcoming = current + next.Bonus;
        double weight = definition.Category == TolvarItemDef.ItemCategory.Helmet ||
                                definition.Category == TolvarItemDef.ItemCategory.Armour
                            ? 0.8
                        : definition.Category == TolvarItemDef.ItemCategory.Gloves ||
                                definition.Category == TolvarItemDef.ItemCategory.Boots
                            ? 0.6
                            : 1.0;
        var ratio = (float)((100 + weight * upcoming) / (100 + weight * current));
        gain9 = Gain(entry.Field9, ratio);
        gain11 = Gain(entry.Field11, ratio);
    }

    static uint Gain(uint value, float ratio)
    {
        var raised = (uint)(value * (double)ratio + 0.5);
        uint gain = raised > value ? raised - value : 0;
        return gain == 0 ? 1 : gain;
    }

    void SetView(bool result, bool success)
    {
        Shown(inputGroup, !result);
        Shown(resultGroup, result);
        Shown(decorationA, true);
        Shown(decorationB, true);
        // The bar backs the enchant's success rate: a composition has none to show on it.
        Shown(decorationC, !composeMode);
        if (result)
        {
            SetCaption(resultOkButton, GameState.GetText(ConfirmKey));
            if (composeMode)
            {
                Move(secondSlot, new Vector3(0, secondSlotHome.y, secondSlotHome.z));
                SetText(countLabel, CountPrefix + Decimal(compositionRow.ResultCount));
                SetText(beforeLabel, "");
                SetText(afterLabel, "");
                foreach (Component part in new Component[] { levelLabel, itemSlot, successEffect, decorationA,
                                                             decorationB, decorationC })
                    Shown(part, false);
            }
            else
            {
                Move(itemSlot, new Vector3(0, itemSlotHome.y, itemSlotHome.z));
                Shown(secondSlot, false);
                // The stones the step asked for are the input's: the result tells before and after.
                Shown(countLabel, false);
                Shown(successEffect, success);
            }
            return;
        }
        Shown(itemSlot, true);
        Shown(secondSlot, true);
        Shown(countLabel, true);
        if (composeMode)
        {
            Move(secondSlot, secondSlotHome);
            Shown(levelLabel, false);
        }
        else
            Move(itemSlot, itemSlotHome);
    }

    static void Move(Component part, Vector3 place)
    {
        if (part != null)
            part.transform.localPosition = place;
    }

    void ShowPayButtons(bool show)
    {
        Shown(payFirstButton, show);
        Shown(paySecondButton, show);
    }

    public void OnPayFirstCurrency() { Pay(false); }

    public void OnPaySecondCurrency() { Pay(true); }

    void Pay(bool second)
    {
        uint balance = second ? GameState.GetSecondCurrency() : GameState.GetCurrency();
        uint price;
        int needed;
        ItemInfo material;
        if (composeMode)
        {
            price = (uint)System.Math.Max(0, second ? compositionRow.SecondCost : compositionRow.Cost);
            needed = compositionRow.SourceCount;
            material = item;
        }
        else
        {
            if (enchantRow == null)
                return;
            price = second ? enchantRow.GetSecondCost(itemData.Level) : enchantRow.GetCost(itemData.Level);
            needed = enchantRow.MaterialCount;
            material = secondItem;
        }
        if (balance < price)
            ShowShortage(GameState.GetText(second ? SecondShortKey : FirstShortKey));
        else if (material == null || (long)material.Count < needed)
            ShowShortage(GameState.GetText(MaterialShortKey));
        else
        {
            StopCoroutine(Routine);
            StartCoroutine(Routine, second);
        }
    }

    IEnumerator AnimationRoutine(bool second)
    {
        if (progressAnimation != null)
        {
            progressAnimation.gameObject.SetActiveRecursively(true);
            Shown(inputGroup, false);
            progressAnimation.Play(0.5f, false);
        }
        else
            Shown(inputGroup, false);
        yield return new WaitForSeconds(0.5f);
        while (progressAnimation != null && progressAnimation.IsPlaying)
            yield return null;
        if (progressAnimation != null)
            progressAnimation.gameObject.SetActiveRecursively(false);
        if (composeMode)
            SendComposeRequest(second);
        else
            SendEnchantRequest(second);
    }

    void SendEnchantRequest(bool second)
    {
        ServerSession session = ServerSession.Instance;
        if (session == null || !session.RequestEnchantItem(OnEnchantAnswer, item, inventoryIndex, second))
        {
            GameLog.LogWarning("The enchant request could not be sent");
            ShowConnectionLost();
            return;
        }
        awaitingAnswer = true;
    }

    void SendComposeRequest(bool second)
    {
        ServerSession session = ServerSession.Instance;
        if (session == null || !session.RequestComposeItem(OnComposeAnswer, item, inventoryIndex, second))
        {
            GameLog.LogWarning("The compose request could not be sent");
            ShowConnectionLost();
            return;
        }
        awaitingAnswer = true;
    }

    // No answer will come: the item stays as it was, and the player may ask again.
    void ShowConnectionLost()
    {
        awaitingAnswer = false;
        SetView(false, true);
        ShopScreen.ShowConnectionNotice();
    }

    // A null answer is the connection's loss before it came.
    bool AnswerLost(object answer)
    {
        if (answer != null)
            return false;
        if (this != null && awaitingAnswer)
            ShowConnectionLost();
        return true;
    }

    // True once per request: a closed screen, a second copy of the answer or one for another
    // item is not applied.
    bool TakeAnswer(uint itemType)
    {
        if (this == null || !awaitingAnswer)
        {
            GameLog.Log("An item answer without a request: ignored");
            return false;
        }
        if (item == null || item.ItemType != itemType)
        {
            GameLog.Log("An answer for item " + itemType + " while item " + (item == null ? 0 : item.ItemType) +
                        " is open: ignored");
            return false;
        }
        awaitingAnswer = false;
        return true;
    }

    public void OnEnchantAnswer(EnchantItemAns answer)
    {
        if (AnswerLost(answer) || !TakeAnswer(answer.ItemType))
            return;
        int result = (int)answer.Result;
        uint firstBefore = item.Field9, secondBefore = item.Field11;
        ItemInfo material = secondItem;
        if (!ItemChangeAnswers.ApplyEnchant(ServerSession.Instance, answer, item, material))
        {
            if (result != EnchantDone && result != EnchantFailed)
                ShowResultError(result);
            return;
        }
        bool success = result == EnchantDone;
        if (success)
        {
            SetCaption(titleControl, GameState.GetText(SuccessKey));
            Shown(successEffect, true);
            bool weapon = itemData.IsWeapon();
            SetText(beforeLabel,
                    weapon ? Decimal(firstBefore) + RangeSeparator + Decimal(secondBefore) : Decimal(firstBefore));
            SetText(afterLabel,
                    weapon ? Decimal(item.Field9) + RangeSeparator + Decimal(item.Field11) : Decimal(item.Field9));
            ShopScreen shop = ShopScreen.Instance;
            if (shop != null)
                shop.RecomputeStats();
        }
        else
        {
            SetCaption(titleControl, GameState.GetText(FailureKey));
            SetText(beforeLabel, "");
            SetText(afterLabel, "");
            Shown(successEffect, false);
        }
        ShopScreen.RefreshCurrencyLabels();
        if (material != null && material.Count == 0)
        {
            ForgetInShop(material);
            secondItem = null;
        }
        else
            RelayoutShop();
        SetView(true, success);
    }

    public void OnComposeAnswer(ComposeItemAns answer)
    {
        if (AnswerLost(answer) || !TakeAnswer(answer.ItemType))
            return;
        int result = (int)answer.Result;
        TolvarItemDef.ItemCompositionData row =
            ItemCompositionTable.GetComposition((TolvarItemDef.ItemType)answer.ItemType);
        ItemInfo held = row == null ? null : GameState.FindItem((uint)row.Result);
        if (!ItemChangeAnswers.ApplyCompose(ServerSession.Instance, answer, item))
        {
            if (result != ComposeDone && result != ComposeFailed)
                ShowResultError(result);
            return;
        }
        bool success = result == ComposeDone;
        if (success)
        {
            SetCaption(titleControl, GameState.GetText(ComposeSuccessKey));
            secondItem = GameState.FindItem((uint)row.Result);
            ShopScreen shop = ShopScreen.Instance;
            if (held == null && secondItem != null && shop != null)
                shop.AddInventorySlot(secondItem);
        }
        else
            SetCaption(titleControl, GameState.GetText(ComposeFailureKey));
        ShopScreen.RefreshCurrencyLabels();
        if (item != null && item.Count == 0)
        {
            ForgetInShop(item);
            item = null;
        }
        else
            RelayoutShop();
        SetView(true, success);
    }

    // The shop forgets the slot of an entry the answer used up.
    static void ForgetInShop(ItemInfo used)
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.RemoveSlot(used);
    }

    static void RelayoutShop()
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.RelayoutInventory();
    }

    void ShowResultError(int code)
    {
        string message = "";
        if (composeMode)
        {
            if (code == 2)
            {
                ShowShortage(GameState.GetText(SecondShortKey));
                return;
            }
            if (code == 4)
                message = GameState.GetText(ComposeRefusalKey);
            else if (code == 5)
                message = string.Format(GameState.GetText(ErrorWithCodeKey), code);
        }
        else
        {
            if (code == 3)
            {
                ShowShortage(GameState.GetText(SecondShortKey));
                return;
            }
            if (code == 2)
                message = GameState.GetText(EnchantRefusalAKey);
            else if (code == 6)
                message = GameState.GetText(EnchantRefusalBKey);
            else if (code == 7)
                message = string.Format(GameState.GetText(ErrorWithCodeKey), code);
        }
        Close();
        ModalDialogController dialog = UIRootController.ShowOverlay(transform, -1.0f);
        if (dialog == null)
            return;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.messageText.Text = message;
        dialog.titleControl.Text = GameState.GetText(NoticeTitleKey);
        dialog.firstButton.Text = GameState.GetText(ConfirmKey);
        dialog.SetModal(true);
    }

    void ShowShortage(string message)
    {
        Close();
        ModalDialogController dialog = UIRootController.ShowOverlay(transform, -1.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = GameState.GetText(ShortageTitleKey);
        dialog.messageText.Text = message + LineBreak + GameState.GetText(GoToShopKey);
        dialog.firstButton.Text = GameState.GetText(ShopKey);
        dialog.secondButton.Text = GameState.GetText(CancelKey);
        dialog.onFirstButton = OnShortageShop;
        dialog.onSecondButton = OnShortageCancel;
        dialog.SetModal(true);
    }

    public void OnShortageShop(ModalDialogController dialog)
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.OnShopTab();
    }

    public void OnShortageCancel(ModalDialogController dialog)
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.OnEnchantButton();
    }

    public void OnObjectTapped(Transform tapped)
    {
        if (tapped == transform)
            CloseByBack();
    }

    public void CloseByBack() { Close(); }

    public void Close()
    {
        UIRootController.SetModalBlocker(transform, false);
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
    }

    public void OnResultOk()
    {
        bool more = Refresh();
        SetView(false, true);
        if (!more)
            Close();
    }

    static string Decimal(long value) { return value.ToString(CultureInfo.InvariantCulture); }

    // Each price with its currency's icon, as the shop shows them; a table's negative cost is free.
    void SetPrices(long first, long second)
    {
        if (firstPriceLabel != null)
            firstPriceLabel.SetFirstCurrency((uint)System.Math.Max(0, first));
        if (secondPriceLabel != null)
            secondPriceLabel.SetSecondCurrency((uint)System.Math.Max(0, second));
    }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    static void SetCaption(UIButton control, string value)
    {
        if (control != null)
            control.Text = value;
    }

    static void Shown(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }
}
