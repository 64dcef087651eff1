using System;
using System.Collections.Generic;
using System.Globalization;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// One half of the detail popup, wired in its prefab.
[System.Serializable]
public class ItemDetailView
{
    public SpriteText nameLabel;
    public SpriteText categoryLabel;
    public SpriteText levelLabel;
    public SpriteText equippedLabel;
    public SpriteText statLabel;
    public SpriteText secondStatLabel;
    public SpriteText enchantLabel;
    public SpriteText enchantPreviewLabel;
    public SpriteText[] optionLabels = new SpriteText[0];
    public Component iconAnchor;
    public SpriteText questHeader;
    public ItemQuestRow[] questRows = new ItemQuestRow[0];
}

// A quest row of a half: shown and hidden with its button.
[System.Serializable]
public class ItemQuestRow
{
    public SpriteText descriptionLabel;
    public SpriteText progressLabel;
    public UIButton button;
}

// The shop's comparison popup: the worn item on the left, the bag item or product on the right,
// with their stats, enchant levels and options; a pending item quest can be finished here for its
// second-currency cost. The shop makes one, fills its data fields and shows it.
public class ItemDetailPopup : MonoBehaviour
{
    const string TitleKey = "item_compare";
    const string QuestCaptionKey = "item_quest_caption";
    const string BuyKey = "shop_buy";
    const string WearKey = "btn_equip";
    const string CloseKey = "btn_close";
    const string EmptySlotKey = "item_empty_slot";
    const string LevelCaptionKey = "item_level_label";
    const string EquippedKey = "item_equipped";
    const string AttackKey = "item_attack";
    const string DefenceKey = "item_defence";
    const string SpeedKey = "item_attack_speed";
    const string EnchantCaptionKey = "item_enchant_level";
    const string PreviewKey = "item_enchant_preview";
    const string QuestButtonKey = "item_quest_finish";
    const string QuestProgressKey = "item_quest_progress";
    const string PackageKey = "item_package";
    const string PackageContentsKey = "item_package_contents";
    const string StylePrefix = "[#A0A0A0]";
    const string Separator = " ";
    const string RangeFormat = "{0} {1}~{2}";
    const string ValueFormat = "{0} {1}";
    const string PendingMarker = "?";
    const string QuestCostOpen = " (";
    const string QuestCostClose = ")";
    const string LineStart = "- ";
    const string LineEnd = "\n";

    public SpriteText titleLabel;
    public ItemDetailView equippedView = new ItemDetailView();
    public ItemDetailView candidateView = new ItemDetailView();
    public UIButton actionButton;
    public UIButton closeButton;
    public TolvarItemDef.ItemData equippedDef;
    public ItemInfo equippedItem;
    public TolvarItemDef.ItemData candidateDef;
    public ItemInfo candidateItem;
    public ProductInfo product;
    public GameObject equippedIcon;
    public GameObject candidateIcon;

    void Awake() { gameObject.SetActiveRecursively(false); }

    static bool ShopSide()
    {
        ShopScreen shop = ShopScreen.Instance;
        return shop != null && shop.shopMode;
    }

    void OnEnable()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        SetText(titleLabel, GameState.GetText(TitleKey));
        SetText(equippedView.questHeader, GameState.GetText(QuestCaptionKey));
        SetText(candidateView.questHeader,
                equippedView.questHeader == null ? GameState.GetText(QuestCaptionKey) : equippedView.questHeader.Text);
        if (actionButton != null)
            actionButton.Text = GameState.GetText(ShopSide() ? BuyKey : WearKey);
        if (closeButton != null)
            closeButton.Text = GameState.GetText(CloseKey);
    }

    void OnDisable()
    {
        if (equippedIcon != null)
            Destroy(equippedIcon);
        if (candidateIcon != null)
            Destroy(candidateIcon);
        equippedIcon = candidateIcon = null;
    }

    public void Show(GameObject leftIcon, GameObject rightIcon)
    {
        equippedIcon = leftIcon;
        candidateIcon = rightIcon;
        Anchor(leftIcon, equippedView);
        Anchor(rightIcon, candidateView);
        UIRootController.SetModalBlocker(transform, true);
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
        if (equippedDef == null)
            ClearView(equippedView);
        else
            FillView(equippedView, equippedDef, equippedItem);
        if (!ShopSide())
        {
            if (ReferenceEquals(candidateItem, equippedItem))
                ClearView(candidateView);
            else
                FillView(candidateView, candidateDef, candidateItem);
            int required =
                candidateDef == null || candidateDef.Requirement == null ? -1 : candidateDef.Requirement.MinLevel;
            bool blocked =
                candidateItem == null || candidateItem.Equipped || (long)required > (long)GameState.GetLevel();
            if (actionButton != null)
                actionButton.SetButtonState(blocked ? 3 : 0);
        }
        else
        {
            FillProductView(candidateView, product);
            if (actionButton != null)
                actionButton.SetButtonState(0);
        }
    }

    static void Anchor(GameObject icon, ItemDetailView view)
    {
        if (icon == null || view.iconAnchor == null)
            return;
        icon.transform.parent = view.iconAnchor.transform;
        icon.transform.localPosition = Vector3.forward * -0.1f;
        icon.transform.localRotation = Quaternion.identity;
        icon.transform.localScale = Vector3.one;
    }

    public void ClearView(ItemDetailView view)
    {
        foreach (SpriteText text in new[] { view.nameLabel, view.categoryLabel, view.levelLabel, view.statLabel,
                                            view.secondStatLabel, view.enchantLabel, view.enchantPreviewLabel })
            SetText(text, "");
        Active(view.questHeader, false);
        Shown(view.iconAnchor, false);
        Active(view.equippedLabel, true);
        SetText(view.equippedLabel, StylePrefix + GameState.GetText(EmptySlotKey));
        ClearOptions(view);
    }

    static void ClearOptions(ItemDetailView view)
    {
        foreach (SpriteText label in view.optionLabels)
        {
            Shown(label, false);
            SetText(label, "");
        }
        foreach (ItemQuestRow row in view.questRows)
            if (row != null)
                Shown(row.button, false);
    }

    public void FillView(ItemDetailView view, TolvarItemDef.ItemData definition, ItemInfo entry)
    {
        if (definition == null || entry == null)
        {
            ClearView(view);
            return;
        }
        SetText(view.nameLabel, TextFormat.FormatQuantity(definition.Grade, definition.GetName(), 1, false));
        SetText(view.categoryLabel, GameState.GetEnumText(definition.Category));
        Active(view.questHeader, true);
        Shown(view.iconAnchor, true);
        int required = definition.Requirement == null ? 0 : definition.Requirement.MinLevel;
        SetText(view.levelLabel, GameState.GetText(LevelCaptionKey) + Separator + Decimal(required > 1 ? required : 1));
        SetText(view.equippedLabel, GameState.GetText(EquippedKey));
        Shown(view.equippedLabel, entry.Equipped);
        string attack = GameState.GetText(AttackKey), defence = GameState.GetText(DefenceKey);
        if (definition.IsWeapon())
        {
            Shown(view.statLabel, true);
            Shown(view.secondStatLabel, true);
            SetText(view.statLabel,
                    string.Format(CultureInfo.InvariantCulture, RangeFormat, attack, entry.Field9, entry.Field11));
            SetText(view.secondStatLabel, string.Format(CultureInfo.InvariantCulture, ValueFormat,
                                                        GameState.GetText(SpeedKey), definition.GetSpeedLabel()));
        }
        else if (definition.IsArmor())
        {
            Shown(view.statLabel, true);
            Shown(view.secondStatLabel, false);
            SetText(view.statLabel, string.Format(CultureInfo.InvariantCulture, ValueFormat, defence, entry.Field9));
        }
        else
        {
            Shown(view.statLabel, false);
            Shown(view.secondStatLabel, false);
        }
        int maxLevel;
        uint value = MaxEnchantValue(definition, entry, out maxLevel);
        // The level's text holds its own places, as the bag's rows show it.
        SetText(view.enchantLabel, maxLevel > 0
                                       ? string.Format(CultureInfo.InvariantCulture,
                                                       GameState.GetText(EnchantCaptionKey), entry.Field7, maxLevel)
                                       : "");
        if (entry.Field7 >= (uint)maxLevel)
            Shown(view.enchantPreviewLabel, false);
        else if (definition.IsWeapon() || definition.IsArmor())
        {
            SetText(view.enchantPreviewLabel, string.Format(CultureInfo.InvariantCulture, GameState.GetText(PreviewKey),
                                                            definition.IsWeapon() ? attack : defence, value));
            Shown(view.enchantPreviewLabel, true);
        }
        else
        {
            Shown(view.enchantLabel, false);
            Shown(view.enchantPreviewLabel, false);
        }
        FillOptions(view, entry);
    }

    // The value the item reaches at its highest enchant level, stepped in single precision.
    public static uint MaxEnchantValue(TolvarItemDef.ItemData definition, ItemInfo entry, out int maxLevel)
    {
        maxLevel = ItemEnchantTable.GetMaxEnchantLevel(definition.Type);
        uint start = definition.IsWeapon() ? entry.Field11 : entry.Field9;
        if (entry.Field7 >= (uint)maxLevel)
            return start;
        float value = start;
        for (uint level = entry.Field7 + 1; level <= (uint)maxLevel; level++)
        {
            TolvarItemDef.ItemEnchantData row = ItemEnchantTable.GetEnchantStep(definition.Type, level);
            if (row == null)
                continue;
            float factor = (float)(1.0f + row.Bonus / 100.0f);
            value = (float)(value * factor);
        }
        return (uint)(value + 0.1f);
    }

    public void FillOptions(ItemDetailView view, ItemInfo entry)
    {
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("Item detail options without an item definition: " + entry.ItemType);
            return;
        }
        ClearOptions(view);
        int label = 0, row = 0;
        foreach (ItemOption option in entry.Options)
        {
            if (label >= view.optionLabels.Length)
                break;
            if (option.QuestPending)
            {
                SetText(view.optionLabels[label], Color.red.ToString() + PendingMarker);
                TolvarItemDef.ItemQuestData quest = ItemQuestTable.GetQuest((int)option.QuestId);
                // Rows beyond the prefab's are not filled: their options still take a line.
                if (quest != null && row < view.questRows.Length && view.questRows[row] != null)
                {
                    FillQuestRow(view.questRows[row], quest, option);
                    row++;
                }
            }
            else
                SetText(view.optionLabels[label],
                        TolvarItemDef.ItemData.GetOptionText((TolvarItemDef.ItemData.OptionName)option.OptionName,
                                                             option.Value, definition.IsWeapon()));
            Shown(view.optionLabels[label], true);
            label++;
        }
        if (row == 0)
            Shown(view.questHeader, false);
    }

    void FillQuestRow(ItemQuestRow row, TolvarItemDef.ItemQuestData quest, ItemOption option)
    {
        Shown(row.button, true);
        if (row.button != null)
        {
            row.button.Text =
                GameState.GetText(QuestButtonKey) + QuestCostOpen + Decimal(quest.SkipCost) + QuestCostClose;
            row.button.Payload = option;
            UIButton button = row.button;
            button.SetPointerHandler(delegate(ref POINTER_INFO pointer) { OnQuestButton(pointer, button); });
        }
        SetText(row.descriptionLabel, quest.Description);
        SetText(row.progressLabel, QuestProgressText(quest, option));
    }

    public static string QuestProgressText(TolvarItemDef.ItemQuestData quest, ItemOption option)
    {
        // Whole percent: a fraction of one reads as noise on a progress line.
        long percent = quest.Count == 0 ? 0 : Math.Min(100L, 100L * option.QuestProgress / quest.Count);
        return string.Format(CultureInfo.InvariantCulture, GameState.GetText(QuestProgressKey), option.QuestProgress,
                             quest.Count, percent);
    }

    public void FillProductView(ItemDetailView view, ProductInfo shown)
    {
        if (shown == null || shown.Goods.Count == 0)
            return;
        TolvarItemDef.ItemData first = ShopCatalogue.Definition(shown.Goods[0].Kind);
        if (first == null)
        {
            GameLog.LogError("Item detail of a product without an item definition: " + shown.Goods[0].Kind);
            return;
        }
        if (shown.Goods.Count == 1)
        {
            FillView(view, first, first.NewEntry());
            return;
        }
        SetText(view.nameLabel, TextFormat.FormatQuantity(first.Grade, shown.Name, 1, false));
        SetText(view.categoryLabel, GameState.GetText(PackageKey));
        Active(view.questHeader, false);
        Shown(view.iconAnchor, true);
        SetText(view.levelLabel, "");
        SetText(view.equippedLabel, "");
        string names = "";
        uint defence = 0;
        var totals = new Dictionary<TolvarItemDef.ItemData.OptionName, int>();
        foreach (GoodsInfo goods in shown.Goods)
        {
            TolvarItemDef.ItemData item = ShopCatalogue.Definition(goods.Kind);
            if (item == null)
            {
                GameLog.LogError("Item detail of a product without an item definition: " + goods.Kind);
                return;
            }
            if (item.IsArmor())
                defence += (uint)(item.GetMinValue() + 0.1f);
            foreach (KeyValuePair<TolvarItemDef.ItemData.OptionName, int> option in item.Options)
            {
                int sum;
                totals.TryGetValue(option.Key, out sum);
                totals[option.Key] = sum + option.Value;
            }
            names += LineStart + TextFormat.FormatQuantity(item.Grade, item.GetName(), 1, false) + LineEnd;
        }
        if (first.IsArmor())
        {
            Shown(view.statLabel, true);
            Shown(view.secondStatLabel, false);
            SetText(view.statLabel,
                    string.Format(CultureInfo.InvariantCulture, ValueFormat, GameState.GetText(DefenceKey), defence));
        }
        SetText(view.enchantLabel, "");
        Shown(view.enchantPreviewLabel, false);
        ClearOptions(view);
        int label = 0;
        foreach (KeyValuePair<TolvarItemDef.ItemData.OptionName, int> total in totals)
        {
            if (label >= view.optionLabels.Length)
                break;
            SetText(view.optionLabels[label],
                    TolvarItemDef.ItemData.GetOptionText(total.Key, total.Value, first.IsWeapon()));
            Shown(view.optionLabels[label], true);
            label++;
        }
        Active(view.questHeader, true);
        SetText(view.questHeader, GameState.GetText(PackageContentsKey));
        if (view.questRows.Length > 0 && view.questRows[0] != null)
        {
            SetText(view.questRows[0].descriptionLabel, names);
            Active(view.questRows[0].descriptionLabel, true);
        }
    }

    public void OnQuestButton(POINTER_INFO pointer, UIButton tapped)
    {
        if (pointer.EventKind != PointerEventKind.Click || tapped == null)
            return;
        ItemDetailView view = candidateView;
        ItemInfo entry = candidateItem;
        foreach (ItemQuestRow row in equippedView.questRows)
            if (row != null && row.button == tapped)
            {
                view = equippedView;
                entry = equippedItem;
                break;
            }
        var option = tapped.Payload as ItemOption;
        TolvarItemDef.ItemQuestData quest = option == null ? null : ItemQuestTable.GetQuest((int)option.QuestId);
        if (quest == null || entry == null || quest.SkipCost < 0)
            return;
        uint cost = (uint)quest.SkipCost;
        if (!GameState.SpendCurrency(CurrencyKind.Second, cost))
            return;
        GameState.ShowBalances();
        option.QuestPending = false;
        GameState.SaveGame();
        FillOptions(view, entry);
    }

    public void OnActionButton()
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
        {
            if (shop.shopMode)
                shop.BuyPendingProduct();
            else
                shop.EquipFromCompare();
        }
        Close();
    }

    public void Close()
    {
        UIRootController.SetModalBlocker(transform, false);
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
    }

    // The back key leaves the panel with the popup up: its listener goes with it, or every later tap
    // reached the destroyed popup.
    void OnDestroy()
    {
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
    }

    public void OnObjectTapped(Transform tapped)
    {
        // The kit lets go only of its latest listener: one under a later listener outlives its popup.
        if (this != null && tapped == transform)
            Close();
    }

    static string Decimal(long value) { return value.ToString(CultureInfo.InvariantCulture); }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    static void Shown(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    static void Active(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.active = shown;
    }
}
