using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The character in the middle of both sides: dressing the model, the equipment slot icons, the
// stat panel with the change the previewed items would bring, and the hand-over to the detail
// popup.
public partial class ShopScreen
{
    const string EquipIconName = "EquipIcon";
    const string LevelKey = "item_level_label";
    const string ComparePopupPath = "UI/ItemDetailPopup";
    const string NumberFormat = "0.0";
    // Eight rows of a value and its change, as the names column lists them.
    // A line a stat, with no empty line after the last: the column is laid out by its lines' height.
    const string StatValuesFormat = "{0} {1}\n{2} {3}\n{4} {5}\n{6} {7}\n{8} {9}\n{10} {11}\n{12} {13}\n{14} {15}";
    const string Gap = " ";
    const string LineBreak2 = "\n";
    const string PositivePrefix = "[#40FF40](+";
    const string NegativePrefix = "[#FF4040](";
    const string NegativeTextPrefix = "[#FF4040](";
    const string DeltaClose = ")[#FFFFFF]";
    const string TenthsClose = "%)[#FFFFFF]";
    const float DragTurn = 0.4f;
    // The least room between the widest stat name and the values column.
    const float StatColumnGap = 4.0f;
    static readonly string[] StatNameKeys = { "item_health",       "item_energy", "item_attack", "item_defence",
                                              "item_attack_speed", "option_3",    "option_4",    "option_6" };
    static readonly string[] EquipSlotHandlers = { "OnEquipSlot0", "OnEquipSlot1", "OnEquipSlot2",
                                                   "OnEquipSlot3", "OnEquipSlot4", "OnEquipSlot5" };

    public SpriteText nameLabel;
    public SpriteText classLabel;
    public SpriteText statValuesLabel;
    public SpriteText statNamesLabel;
    public SpriteControlBase modelDragArea;
    public Transform[] equipSlots = new Transform[6];
    public Transform modelAnchor;
    public GameObject comparePopupPrefab;
    public ItemDetailPopup comparePopup;
    public readonly Dictionary<TolvarItemDef.ItemData, ItemInfo> previewItems =
        new Dictionary<TolvarItemDef.ItemData, ItemInfo>();
    public bool figureCovered;
    // Where the values column stands as laid out; a long name pushes it right, never left of here.
    float statValuesColumn = float.NaN;

    // A dialog over the shop (the enchant screen, the compare popup, a box) covers the figure.
    void LateUpdate()
    {
        bool covered = UIRootController.ShownDialog != null;
        if (covered == figureCovered)
            return;
        figureCovered = covered;
        GameFlowController.SetCharacterDrawnOnUI(!covered);
    }

    // A selected card or row is tinted: its atlas holds every cell in one texture, so moving the
    // texture's offset would draw another cell in its place.
    public static void SetHighlight(Component part, bool on)
    {
        var sprite = part == null ? null : part.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (sprite != null)
            sprite.SetTint(on ? SelectedTint : Color.white);
    }

    static readonly Color SelectedTint = new Color(1.0f, 0.85f, 0.3f, 1.0f);

    // The class and level of the character that plays, under its name.
    public static string ClassLine()
    {
        return GameState.GetEnumText(GameState.GetCharacterKind()) + Gap + GameState.GetText(LevelKey) + Gap +
               GameState.GetLevel().ToString(CultureInfo.InvariantCulture);
    }

    public bool WearItem(ItemInfo entry)
    {
        if (entry == null || (!shopMode && entry.Equipped))
            return false;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null || !definition.IsEquipment())
            return false;
        TolvarItemDef.ItemRequirement requirement = definition.Requirement;
        if (requirement != null && requirement.CharacterKind != 0 &&
            requirement.CharacterKind != (int)GameState.GetCharacterKind())
            return false;
        if (shopMode)
        {
            // Tried on: the model wears it, the save does not change.
            Dress(entry, definition, false);
            return true;
        }
        if (requirement != null && requirement.MinLevel >= 0 && (long)requirement.MinLevel > (long)GameState.GetLevel())
            return false;
        Dress(entry, definition, true);
        PlaceEquipIcon(definition, entry);
        UpdateActionButtons();
        RefreshWornMarks();
        return true;
    }

    // The bag's marks: the item put off shows as worn no more, the one put on does. Hidden slots
    // wait for the bag to show again.
    void RefreshWornMarks()
    {
        foreach (GameObject slot in inventorySlots)
        {
            var view = slot == null ? null : (InventorySlotView)slot.GetComponent(typeof(InventorySlotView));
            if (view != null && slot.active)
                view.Refresh();
        }
    }

    // The model wears it where there is one; with commit the save takes it either way.
    static void Dress(ItemInfo entry, TolvarItemDef.ItemData definition, bool commit)
    {
        IEquipmentViews views = GameState.EquipmentViews;
        if (views != null && views.HasView(null))
            GameState.EquipItem(entry, commit, null);
        else if (commit)
            GameState.SwapEquipped(definition, entry);
    }

    public void ResetModelToEquipped()
    {
        for (int category = 0; category <= 5; category++)
        {
            ItemInfo equipped = GameState.GetEquippedItem((TolvarItemDef.ItemCategory)category);
            TolvarItemDef.ItemData definition = equipped == null ? null : ShopCatalogue.Definition(equipped.ItemType);
            // What is worn already goes on the model again; the save does not change.
            if (definition != null)
                Dress(equipped, definition, false);
        }
        if (previewLabel != null)
            previewLabel.Text = "";
    }

    public void RecomputeStats()
    {
        GameState.RecomputeStats();
        RefreshStatPanel();
    }

    public static int OptionDelta(ItemInfo equipped, ItemInfo candidate, TolvarItemDef.ItemData.OptionName kind)
    {
        return -FirstOption(equipped, kind) + FirstOption(candidate, kind);
    }

    static int FirstOption(ItemInfo entry, TolvarItemDef.ItemData.OptionName kind)
    {
        if (entry == null)
            return 0;
        foreach (ItemOption option in entry.Options)
            if (option.OptionName == (uint)kind && !option.QuestPending)
                return option.Value;
        return 0;
    }

    // The worn weapon's definition, or none.
    public static TolvarItemDef.ItemData WornWeapon()
    {
        ItemInfo weapon = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon);
        return weapon == null ? null : ShopCatalogue.Definition(weapon.ItemType);
    }

    // How fast the worn weapon strikes, in words; the neutral words without one.
    public static string WornWeaponSpeedText()
    {
        TolvarItemDef.ItemData weapon = WornWeapon();
        return weapon == null ? GameState.GetText(TolvarItemDef.ItemData.SpeedNormalKey) : weapon.GetSpeedLabel();
    }

    public void RefreshStatPanel()
    {
        string firstSpeedText = WornWeaponSpeedText(),
               secondSpeedText = GameState.GetText(TolvarItemDef.ItemData.SpeedNormalKey);
        float firstSpeed = 1.0f, secondSpeed = 1.0f;
        var changes = new int[7];
        int attackChange = 0, defenceChange = 0;
        TolvarItemDef.ItemData weaponDefinition = WornWeapon();
        if (weaponDefinition != null)
            firstSpeed = secondSpeed = weaponDefinition.SpeedFactor;
        foreach (KeyValuePair<TolvarItemDef.ItemData, ItemInfo> pair in previewItems)
        {
            TolvarItemDef.ItemData definition = pair.Key;
            ItemInfo candidate = pair.Value ?? definition.NewEntry();
            ItemInfo equipped = GameState.GetEquippedItem(definition.Category);
            double baseValue = BaseValue(equipped);
            if (definition.IsWeapon())
            {
                secondSpeed = definition.SpeedFactor;
                secondSpeedText = definition.GetSpeedLabel();
                attackChange += (int)(((double)candidate.Field9 + candidate.Field11) / 2 - baseValue);
            }
            else if (definition.IsArmor())
                defenceChange += (int)(candidate.Field9 - baseValue);
            foreach (int kind in new[] { 0, 1, 3, 4, 6 })
                changes[kind] += OptionDelta(equipped, candidate, (TolvarItemDef.ItemData.OptionName)kind);
            defenceChange += OptionDelta(equipped, candidate, TolvarItemDef.ItemData.OptionName.Defense);
        }
        CharacterSave character = GameState.GetCurrentCharacter();
        SetLabel(nameLabel, character == null ? "" : character.Name);
        SetLabel(classLabel, ClassLine());
        ShowStatNames(StatNameKeys.Select(key => GameState.GetText(key)).ToArray());
        SetLabel(statValuesLabel,
                 string.Format(CultureInfo.InvariantCulture, StatValuesFormat, (uint)GameState.GetMaxHealth(),
                               FormatDelta(changes[0]), (uint)GameState.GetMaxEnergy(), FormatDelta(changes[1]),
                               Number(GameState.GetAverageAttack()), FormatDelta(attackChange),
                               Number(GameState.GetEffectiveDefense()), FormatDelta(defenceChange), firstSpeedText,
                               FormatDeltaText(secondSpeed - firstSpeed, secondSpeedText),
                               Number(GameState.GetCriticalChance()), FormatDeltaTenths(changes[3] / 10.0f),
                               Number(GameState.GetCriticalMultiplier() * 100), FormatDeltaTenths(changes[4] / 10.0f),
                               Number(GameState.GetDodgeChance()), FormatDeltaTenths(changes[6] / 10.0f)));
    }

    // One name to a row. Some languages' names are longer than the column the values stand beside,
    // so the values start after the widest name as drawn.
    public void ShowStatNames(string[] names)
    {
        SetLabel(statNamesLabel, string.Join(LineBreak2, names));
        if (statNamesLabel == null || statValuesLabel == null)
            return;
        Transform values = statValuesLabel.transform;
        Vector3 place = values.localPosition;
        if (float.IsNaN(statValuesColumn))
            statValuesColumn = place.x;
        float widest = 0;
        foreach (string name in names)
            widest = Mathf.Max(widest, statNamesLabel.GetWorldWidth(name));
        Transform namesPlace = statNamesLabel.transform;
        float nameEnd = namesPlace.localPosition.x + widest * namesPlace.localScale.x;
        values.localPosition = new Vector3(Mathf.Max(statValuesColumn, nameEnd + StatColumnGap), place.y, place.z);
    }

    // What the worn item of the category counts as: a weapon's mean attack, an armour's defence.
    static double BaseValue(ItemInfo equipped)
    {
        TolvarItemDef.ItemData definition = equipped == null ? null : ShopCatalogue.Definition(equipped.ItemType);
        if (definition == null)
            return 0;
        if (definition.IsWeapon())
            return (int)(((double)equipped.Field9 + equipped.Field11) / 2 + 0.5);
        return definition.IsArmor() ? equipped.Field9 : 0;
    }

    static string Number(float value) { return value.ToString(NumberFormat, CultureInfo.InvariantCulture); }

    static void SetLabel(SpriteText label, string text)
    {
        if (label != null)
            label.Text = text;
    }

    public static string FormatDelta(int value)
    {
        if (value == 0)
            return "";
        string shown = value.ToString(CultureInfo.InvariantCulture);
        return (value > 0 ? PositivePrefix : NegativePrefix) + shown + DeltaClose;
    }

    public static string FormatDeltaTenths(float value)
    {
        if (System.Math.Abs(value) < 0.1f)
            return "";
        return (value > 0 ? PositivePrefix : NegativePrefix) + Number(value) + TenthsClose;
    }

    public static string FormatDeltaText(float value, string text)
    {
        if (System.Math.Abs(value) < 0.05f)
            return "";
        return (value > 0 ? PositivePrefix : NegativeTextPrefix) + text + DeltaClose;
    }

    public Transform GetEquipSlotIcon(int category)
    {
        if (category < 0 || category > 5 || equipSlots == null || category >= equipSlots.Length ||
            equipSlots[category] == null)
            return null;
        Transform anchor = equipSlots[category];
        return anchor.childCount == 0 ? null : anchor.GetChild(0);
    }

    public void PlaceEquipIcon(TolvarItemDef.ItemData definition, ItemInfo entry)
    {
        int category = (int)definition.Category;
        if (equipSlots == null || category >= equipSlots.Length || equipSlots[category] == null)
            return;
        GameObject icon = CreateItemIcon(definition, 1.0f);
        if (icon == null)
            return;
        icon.name = EquipIconName;
        var button = icon.GetComponent(typeof(UIButton)) as UIButton;
        if (button != null)
        {
            button.Payload = entry;
            button.notifyTarget = this;
            button.notifyMethod = EquipSlotHandlers[category];
        }
        Transform anchor = equipSlots[category];
        Transform old = anchor.Find(EquipIconName);
        if (old != null)
        {
            // Gone from the anchor now: the frame's end would leave two icons under one name.
            old.parent = null;
            Destroy(old.gameObject);
        }
        Vector3 place = anchor.position;
        icon.transform.position = new Vector3(place.x, place.y, place.z - 0.5f);
        icon.transform.parent = anchor;
    }

    public void ShowEquipIcons()
    {
        for (int category = 0; category <= 5; category++)
        {
            ItemInfo equipped = GameState.GetEquippedItem((TolvarItemDef.ItemCategory)category);
            TolvarItemDef.ItemData definition = equipped == null ? null : ShopCatalogue.Definition(equipped.ItemType);
            if (definition != null)
                PlaceEquipIcon(definition, equipped);
        }
    }

    public void OnEquipSlot0() { SelectEquippedSlot(0); }
    public void OnEquipSlot1() { SelectEquippedSlot(1); }
    public void OnEquipSlot2() { SelectEquippedSlot(2); }
    public void OnEquipSlot3() { SelectEquippedSlot(3); }
    public void OnEquipSlot4() { SelectEquippedSlot(4); }
    public void OnEquipSlot5() { SelectEquippedSlot(5); }

    void SelectEquippedSlot(int category)
    {
        if (shopMode || equipSlots == null || category >= equipSlots.Length || equipSlots[category] == null)
            return;
        Transform icon = equipSlots[category].Find(EquipIconName);
        var button = icon == null ? null : icon.GetComponent(typeof(UIButton)) as UIButton;
        var entry = button == null ? null : button.Payload as ItemInfo;
        GameObject slot = entry == null ? null : FindSlotObject(entry);
        UIGroupToggle toggle = ToggleOf(slot);
        if (toggle == null)
            return;
        toggle.SetValue(true);
        OnSlotToggled(toggle);
        IUIListObject row = RowOf(toggle);
        if (row != null && inventoryList != null)
            inventoryList.GlideTo(row, 1.0f);
    }

    public void OnModelDrag(ref POINTER_INFO pointer)
    {
        if (pointer.EventKind != PointerEventKind.DragMove || Mathf.Approximately(pointer.moveDelta.sqrMagnitude, 0))
            return;
        Transform character = FlowLinks.Characters == null ? null : FlowLinks.Characters.LocalCharacter;
        if (character != null)
            character.RotateAroundLocal(Vector3.up, pointer.moveDelta.x > 0 ? -DragTurn : DragTurn);
    }

    // The copies the popup shows: the worn item's slot icon and the row's or slot's own icon.
    void PrepareComparePopup(TolvarItemDef.ItemData equipped, Component holder, out GameObject equippedIcon,
                             out GameObject newIcon)
    {
        equippedIcon = newIcon = null;
        Transform slotIcon = equipped == null ? null : GetEquipSlotIcon((int)equipped.Category);
        if (slotIcon != null)
            equippedIcon = UnitCopy(slotIcon.gameObject);
        if (holder != null && holder.transform.childCount > 0)
            newIcon = UnitCopy(holder.transform.GetChild(0).gameObject);
        if (comparePopup != null)
            return;
        GameObject made = Instantiated(ref comparePopupPrefab, ComparePopupPath);
        if (made == null)
            return;
        made.transform.parent = transform;
        made.transform.localRotation = Quaternion.identity;
        made.transform.localPosition = Vector3.forward * -2.0f;
        comparePopup = made.GetComponent(typeof(ItemDetailPopup)) as ItemDetailPopup;
    }

    static GameObject UnitCopy(GameObject source)
    {
        var copy = (GameObject)Instantiate(source);
        copy.transform.localScale = Vector3.one;
        return copy;
    }

    public void ShowItemCompare(TolvarItemDef.ItemData equippedDef, ItemInfo equipped,
                                TolvarItemDef.ItemData candidateDef, ItemInfo candidate, Component holder)
    {
        ShowCompare(equippedDef, equipped, candidateDef, candidate, null, holder);
    }

    public void ShowProductCompare(TolvarItemDef.ItemData equippedDef, ItemInfo equipped, ProductInfo product,
                                   Component holder)
    {
        ShowCompare(equippedDef, equipped, null, null, product, holder);
    }

    // The candidate is an item held or a product on sale, the other of the two null.
    void ShowCompare(TolvarItemDef.ItemData equippedDef, ItemInfo equipped, TolvarItemDef.ItemData candidateDef,
                     ItemInfo candidate, ProductInfo product, Component holder)
    {
        if (equippedDef != null && !equippedDef.IsEquipment())
            return;
        GameObject equippedIcon, newIcon;
        PrepareComparePopup(equippedDef, holder, out equippedIcon, out newIcon);
        if (comparePopup == null)
            return;
        comparePopup.equippedDef = equippedDef;
        comparePopup.equippedItem = equipped;
        comparePopup.candidateDef = candidateDef;
        comparePopup.candidateItem = candidate;
        comparePopup.product = product;
        comparePopup.Show(equippedIcon, newIcon);
    }

    const string ExpandTitleKey = "item_expand_bag";
    const string ExpandQuestionKey = "item_expand_confirm";
    const string ExpandResultKey = "bag_expand_done";

    // Each expansion adds two slots and costs 500 more than the one before.
    public static uint ExpansionCost()
    {
        ulong cost = ((ulong)GameState.GetInventorySize() - 18) * 250;
        return cost > uint.MaxValue ? uint.MaxValue : (uint)cost;
    }

    public void OnExpandBagButton()
    {
        ModalDialogController dialog = Own(Dialog(UICameraTransform(), 2.0f, GameState.GetText(ExpandTitleKey),
                                                  string.Format(GameState.GetText(ExpandQuestionKey), ExpansionCost()),
                                                  GameState.GetText(YesKey), GameState.GetText(NoKey)));
        if (dialog == null)
            return;
        dialog.onFirstButton = OnExpandBagConfirmed;
        dialog.SetModal(true);
    }

    public void OnExpandBagConfirmed(ModalDialogController answered)
    {
        uint cost = ExpansionCost();
        if (!GameState.SpendCurrency(CurrencyKind.First, cost))
        {
            Own(ShowNotEnoughCurrency(0));
            return;
        }
        RefreshCurrencyLabels();
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character != null)
            character.InventorySize = GameState.GetInventorySize() + 2;
        GameState.MarkDirty();
        RefreshBagCount();
        RelayoutInventory();
        ModalDialogController dialog =
            Own(Dialog(UICameraTransform(), 2.0f, GameState.GetText(ExpandTitleKey),
                       string.Format(GameState.GetText(ExpandResultKey), GameState.GetInventorySize()),
                       GameState.GetText(ConfirmKey), null));
        if (dialog != null)
            dialog.SetModal(true);
    }

    static Transform UICameraTransform()
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        return camera == null ? null : camera.transform;
    }
}
