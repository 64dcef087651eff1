using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The bag side: a slot object per inventory entry kept for the visit, laid out one to a row of a
// list that scrolls down, sorted by item type; the selected slot drives the action buttons and the
// stat preview. A slot is as wide as the list, so that its name, figures and badges each have a
// place of their own.
public partial class ShopScreen : IFeeShop
{
    const string SlotName = "SlotA";
    const string IconHolderName = "IconHolder";
    const float SlotIconScale = 1.2f;
    // A slot stands just in front of its row, so that a touch on it is the slot's and not the row's.
    static readonly Vector3 SlotLift = Vector3.forward * -0.1f;
    const string EquipKey = "btn_equip";
    const string SellKey = "item_sell";
    const string EnchantKey = "enchant_btn";
    const string ComposeKey = "item_compose";
    const string ExchangeKey = "item_exchange";
    const string SellQuestionKey = "item_sell_confirm";
    const string ExchangeNoticeKey = "item_exchange_done";

    public UIScrollingList inventoryList;
    public GameObject inventoryRowPrefab;
    public GameObject inventorySlotPrefab;
    public UIButton sellButton;
    public UIButton equipButton;
    public UIButton enchantButton;
    public UIButton exchangeButton;
    public UIButton detailButton;
    public UIGroupToggle selectedSlot;
    public UIGroupToggle compareSlot;
    public readonly List<GameObject> inventorySlots = new List<GameObject>();
    readonly ShopSlotComparer slotComparer = new ShopSlotComparer();

    public void BuildInventory()
    {
        inventorySlots.Clear();
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character == null)
            return;
        foreach (ItemInfo entry in character.Items.ToArray())
            AddInventorySlot(entry);
    }

    public void AddInventorySlot(ItemInfo entry)
    {
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("A bag entry without an item definition: " + entry.ItemType);
            return;
        }
        if (inventorySlotPrefab == null)
            return;
        var slot = (GameObject)Instantiate(inventorySlotPrefab);
        GameObject icon = CreateItemIcon(definition, SlotIconScale);
        UIGroupToggle toggle = ToggleOf(slot);
        if (toggle != null)
        {
            toggle.SetChangeHandler(control => OnSlotToggled(control as UIGroupToggle));
            toggle.Payload = entry;
        }
        var view = slot.GetComponent(typeof(InventorySlotView)) as InventorySlotView;
        if (view != null)
            view.Setup(toggle, icon);
        inventorySlots.Add(slot);
        slot.SetActiveRecursively(false);
    }

    // Adds what was bought or granted, and its slot when it became an entry of its own, whose
    // marker plays as a purchase's from the server does.
    void GrantEntry(ItemInfo entry)
    {
        bool own = GameState.AddItem(entry, true);
        if (own)
            AddInventorySlot(entry);
        RelayoutInventory();
        if (own)
            FlashSlotOf(entry);
    }

    static UIGroupToggle ToggleOf(GameObject slot)
    {
        return slot == null ? null : slot.GetComponent(typeof(UIGroupToggle)) as UIGroupToggle;
    }

    static ItemInfo EntryOf(UIGroupToggle toggle) { return toggle == null ? null : toggle.Payload as ItemInfo; }

    public void LayoutInventory()
    {
        if (GameState.GetCurrentCharacter() != null)
            GameState.SetItemNotice(false);
        inventorySlots.Sort(slotComparer);
        if (inventoryList == null || inventoryRowPrefab == null)
            return;
        bool visible = !shopMode;
        foreach (GameObject slot in inventorySlots)
        {
            IUIListObject row = inventoryList.Spawn(inventoryRowPrefab);
            PlaceSlot(row, slot, SlotName, SlotLift, visible);
            var group = row as UIListEntryGroup;
            if (group != null)
                group.CollectChildren();
        }
        // The rows were measured empty when they were made.
        inventoryList.RemeasureAndRelayout();
    }

    static void PlaceSlot(IUIListObject row, GameObject slot, string slotName, Vector3 place, bool visible)
    {
        var group = row as UIListEntryGroup;
        if (group != null)
            group.AdoptChild(slot);
        slot.name = slotName;
        slot.transform.parent = row.gameObject.transform;
        slot.transform.localRotation = Quaternion.identity;
        slot.transform.localPosition = place;
        slot.SetActiveRecursively(visible);
        // Showing it showed every part, the marks and captions that do not apply too.
        var view = visible ? (InventorySlotView)slot.GetComponent(typeof(InventorySlotView)) : null;
        if (view != null)
            view.Refresh();
    }

    public void ClearInventoryList(bool full)
    {
        if (full)
        {
            foreach (GameObject slot in inventorySlots)
                if (slot != null)
                    Destroy(slot);
            inventorySlots.Clear();
        }
        if (inventoryList == null)
            return;
        // The slots outlive their rows: they are taken off, and out of their rows' keeping (a row
        // going releases every control it keeps), before the rows go.
        foreach (GameObject slot in inventorySlots)
            if (slot != null)
                TakeOffRow(slot);
        inventoryList.RemoveAll(true);
    }

    static void TakeOffRow(GameObject slot)
    {
        Transform row = slot.transform.parent;
        var group = row == null ? null : row.GetComponent(typeof(UIListEntryGroup)) as UIListEntryGroup;
        if (group != null)
        {
            // A row's clipping goes with the row: a slot that moves from a row the list's edge cut
            // into one it shows whole would keep the cut, its texts drawn past it.
            foreach (Component part in slot.GetComponentsInChildren(typeof(SpriteRoot), true))
            {
                ((SpriteRoot)part).ClearClip();
                group.DetachChild(part.gameObject);
            }
            foreach (Component part in slot.GetComponentsInChildren(typeof(SpriteText), true))
            {
                ((SpriteText)part).Unclip();
                group.DetachChild(part.gameObject);
            }
        }
        slot.transform.parent = null;
    }

    public void RelayoutInventory()
    {
        int index = 0;
        if (inventoryList != null && inventoryList.SelectedItem != null)
            index = System.Math.Max(0, IndexOfRow(inventoryList.SelectedItem));
        ClearInventoryList(false);
        LayoutInventory();
        if (inventoryList != null)
        {
            if (index == inventoryList.Count)
                index = System.Math.Max(0, index - 1);
            if (inventoryList.Count > 0)
                inventoryList.GlideTo(index, 0.5f);
        }
        RefreshBagCount();
    }

    int IndexOfRow(IUIListObject row)
    {
        for (int i = 0; i < inventoryList.Count; i++)
            if (inventoryList.GetItem(i) == row)
                return i;
        return -1;
    }

    public GameObject FindSlotObject(ItemInfo entry)
    {
        foreach (GameObject slot in inventorySlots)
            if (slot != null && ReferenceEquals(EntryOf(ToggleOf(slot)), entry))
                return slot;
        return null;
    }

    public void OnSlotToggled(UIGroupToggle toggle)
    {
        if (toggle == null)
            return;
        if (!toggle.Value)
        {
            SetHighlight(toggle, false);
            previewItems.Clear();
            RefreshStatPanel();
            return;
        }
        SetHighlight(toggle, true);
        selectedSlot = toggle;
        IUIListObject row = RowOf(toggle);
        if (row != null && inventoryList != null)
            inventoryList.SelectedItem = row;
        var view = toggle.GetComponent(typeof(InventorySlotView)) as InventorySlotView;
        var group = row as UIListEntryGroup;
        if (view != null && view.ClearNewMark() && group != null)
            group.CollectChildren();
        UpdateActionButtons();
    }

    static IUIListObject RowOf(Component slot)
    {
        Transform parent = slot.transform.parent;
        return parent == null ? null : parent.GetComponent(typeof(UIListEntryGroup)) as IUIListObject;
    }

    public void UpdateActionButtons()
    {
        ItemInfo entry = EntryOf(selectedSlot);
        if (entry == null)
            return;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("The selected bag entry has no item definition: " + entry.ItemType);
            return;
        }
        bool equipment = definition.IsEquipment();
        int required = definition.Requirement == null ? -1 : definition.Requirement.MinLevel;
        SetAction(equipButton, EquipKey,
                  equipment && !entry.Equipped && (required < 0 || (long)required <= (long)GameState.GetLevel()));
        SetAction(sellButton, SellKey, !entry.Equipped && definition.Tradeable);
        if (definition.CanEnchant(entry.Field7))
            SetAction(enchantButton, EnchantKey, true);
        else if (definition.CanCompose())
            SetAction(enchantButton, ComposeKey, true);
        else
            SetAction(enchantButton, EnchantKey, false);
        SetAction(exchangeButton, ExchangeKey, equipment && !entry.Equipped && definition.Grade > 0);
        if (detailButton != null)
            detailButton.SetButtonState(equipment ? NormalState : DisabledState);
        previewItems.Clear();
        if (equipment)
            previewItems[definition] = entry;
        RefreshStatPanel();
    }

    // A disabled action reads behind the style prefix.
    static void SetAction(UIButton button, string key, bool enabled)
    {
        if (button == null)
            return;
        button.SetButtonState(enabled ? NormalState : DisabledState);
        button.Text = (enabled ? "" : StylePrefix) + GameState.GetText(key);
    }

    public void OnEquipButton()
    {
        ItemInfo entry = EntryOf(selectedSlot);
        if (entry != null)
            WearItem(entry);
    }

    public void OnSellButton()
    {
        ItemInfo entry = EntryOf(selectedSlot);
        if (entry == null)
            return;
        if (entry.Equipped)
        {
            GameLog.LogWarning("An equipped item is not sold");
            return;
        }
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("No item definition to sell: " + entry.ItemType);
            return;
        }
        string phrase = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), entry.Count, false);
        ModalDialogController dialog = Own(UIRootController.ShowOverlay(transform, -1.0f));
        if (dialog == null)
            return;
        dialog.titleControl.Text = GameState.GetText(SellKey);
        dialog.messageText.Text = string.Format(GameState.GetText(SellQuestionKey), phrase,
                                                InventorySlotView.SellValue(definition, entry.Count));
        dialog.onFirstButton = OnSellConfirmed;
        dialog.SetModal(true);
    }

    public void OnSellConfirmed(ModalDialogController dialog) { RemoveSelected(true); }

    public bool RemoveSelected(bool sold)
    {
        ItemInfo entry = EntryOf(selectedSlot);
        if (entry == null)
        {
            GameLog.LogWarning("No bag slot is selected");
            return false;
        }
        RemoveItem(entry, sold);
        selectedSlot = null;
        previewItems.Clear();
        RefreshStatPanel();
        RefreshBagCount();
        return true;
    }

    public void RemoveItem(ItemInfo entry, bool sold)
    {
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("No item definition for the removed entry " + entry.ItemType);
            return;
        }
        if (!ItemChangeAnswers.DisposeItem(ServerSession.Instance, entry, sold))
        {
            GameLog.LogError("The removed entry is not in the bag: " + entry.ItemType);
            return;
        }
        if (sold)
        {
            GameState.ChangeCurrency(CurrencyKind.First, InventorySlotView.SellValue(definition, entry.Count));
            RefreshCurrencyLabels();
        }
        RemoveSlot(entry);
    }

    // The slot of an entry that left the bag goes, and the bag closes up.
    public void RemoveSlot(ItemInfo entry)
    {
        GameObject slot = FindSlotObject(entry);
        if (slot != null)
        {
            // An entry used up elsewhere (enchanting, composing) leaves no selection behind it.
            if (selectedSlot != null && selectedSlot.gameObject == slot)
                selectedSlot = null;
            inventorySlots.Remove(slot);
            Destroy(slot);
        }
        RelayoutInventory();
    }

    const string ExchangePath = "UI/ItemFeeDialog";

    // Made once and kept for the process; a destroyed one is made again.
    public static GameObject exchangePrefab;
    public static ItemFeeDialog exchangePopup;

    public void OnExchangeButton()
    {
        ItemInfo entry = EntryOf(selectedSlot);
        if (entry == null || entry.Equipped)
            return;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("No item definition to exchange: " + entry.ItemType);
            return;
        }
        if (!definition.IsEquipment() || definition.Grade == 0)
            return;
        if (exchangePopup == null)
        {
            GameObject made = Instantiated(ref exchangePrefab, ExchangePath);
            exchangePopup = made == null ? null : made.GetComponent(typeof(ItemFeeDialog)) as ItemFeeDialog;
            if (exchangePopup == null)
                return;
        }
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (camera != null)
            exchangePopup.transform.parent = camera.transform;
        exchangePopup.transform.localRotation = Quaternion.identity;
        exchangePopup.transform.localPosition = Vector3.forward * 2.0f;
        exchangePopup.Shop = this;
        exchangePopup.Show(definition);
    }

    // A prefab loaded once by its path and a new copy of it; null, logged, when it cannot be had.
    static GameObject Instantiated(ref GameObject prefab, string path)
    {
        if (prefab == null)
            prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.LogError("No prefab at " + path);
            return null;
        }
        return (GameObject)Instantiate(prefab);
    }

    public bool RunItemOperation(TolvarItemDef.ItemData target, uint count) { return ExchangeSelected(target, count); }

    public void HandleCurrencyShortage(int kind) { Own(ShowNotEnoughCurrency(kind)); }

    public bool ExchangeSelected(TolvarItemDef.ItemData target, uint count)
    {
        if (!RemoveSelected(false))
            return false;
        GrantEntry(new ItemInfo { ItemType = (uint)target.Type, Count = count });
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null)
            notice.Show(string.Format(GameState.GetText(ExchangeNoticeKey),
                                      TextFormat.FormatQuantity(target.Grade, target.GetName(), 1, false), count),
                        1.0f);
        return true;
    }

    const string EnchantScreenPath = "UI/ItemEnchantScreen";

    public GameObject enchantScreenPrefab;
    public ItemEnchantScreen enchantScreen;

    public void OnEnchantButton()
    {
        ItemInfo entry = EntryOf(selectedSlot);
        TolvarItemDef.ItemData definition = entry == null ? null : ShopCatalogue.Definition(entry.ItemType);
        if (definition == null || (!definition.CanEnchant(entry.Field7) && !definition.CanCompose()))
            return;
        Transform holder = selectedSlot.transform.Find(IconHolderName);
        if (holder == null || holder.childCount == 0)
            return;
        var icon = (GameObject)Instantiate(holder.GetChild(0).gameObject);
        if (enchantScreen == null)
        {
            GameObject made = Instantiated(ref enchantScreenPrefab, EnchantScreenPath);
            if (made == null)
            {
                Destroy(icon);
                return;
            }
            made.transform.parent = transform;
            made.transform.localRotation = Quaternion.identity;
            made.transform.localPosition = Vector3.forward * -1.0f;
            enchantScreen = made.GetComponent(typeof(ItemEnchantScreen)) as ItemEnchantScreen;
            if (enchantScreen == null)
            {
                Destroy(icon);
                return;
            }
        }
        enchantScreen.Open(definition, entry, icon);
    }

    public void OnDetailButton()
    {
        if (selectedSlot == null)
            return;
        compareSlot = selectedSlot;
        ItemInfo entry = EntryOf(compareSlot);
        TolvarItemDef.ItemData definition = entry == null ? null : ShopCatalogue.Definition(entry.ItemType);
        if (definition == null || !definition.IsEquipment())
            return;
        ItemInfo equipped = GameState.GetEquippedItem(definition.Category);
        TolvarItemDef.ItemData equippedDefinition =
            equipped == null ? null : ShopCatalogue.Definition(equipped.ItemType);
        if (equipped != null && equippedDefinition == null)
            return;
        ShowItemCompare(equippedDefinition, equipped, definition, entry, compareSlot.transform.Find(IconHolderName));
    }

    public void EquipFromCompare()
    {
        if (!WearItem(EntryOf(compareSlot)) || comparePopup == null || !comparePopup.gameObject.active)
            return;
        Shown(comparePopup.equippedView.equippedLabel, false);
        Shown(comparePopup.candidateView.equippedLabel, true);
    }

    static void Shown(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    public void FlashSlotOf(ItemInfo entry)
    {
        if (inventoryList == null)
            return;
        for (int i = 0; i < inventoryList.Count; i++)
        {
            Transform row = inventoryList.GetItem(i).gameObject.transform;
            for (int c = 0; c < row.childCount; c++)
            {
                var control = row.GetChild(c).GetComponent(typeof(SpriteControlBase)) as SpriteControlBase;
                if (control != null && ReferenceEquals(control.Payload, entry))
                {
                    RestartSlotMarker(control);
                    return;
                }
            }
        }
    }

    // Switching the marker off and on restarts whatever it plays.
    public void RestartSlotMarker(Component control)
    {
        Transform marker = control.transform.Find(InventorySlotView.SlotMarkerName);
        if (marker == null)
            return;
        var view = control.GetComponent(typeof(InventorySlotView)) as InventorySlotView;
        if (view != null)
            view.marked = true;
        marker.gameObject.SetActiveRecursively(false);
        marker.gameObject.SetActiveRecursively(true);
    }
}

// The bag's order: by item type, the special items' types (900001 and up) counted from 900001.
public class ShopSlotComparer : IComparer<GameObject>
{
    const uint SpecialBase = 900001;

    // The list's sort keeps no order among equals: items of one type follow their order in the
    // bag, so that the bag reads the same at every visit.
    public int Compare(GameObject a, GameObject b)
    {
        ItemInfo first = EntryOf(a), second = EntryOf(b);
        int byType = Key(first).CompareTo(Key(second));
        if (byType != 0)
            return byType;
        CharacterSave character = GameState.GetCurrentCharacter();
        return character == null ? 0 : character.Items.IndexOf(first).CompareTo(character.Items.IndexOf(second));
    }

    static ItemInfo EntryOf(GameObject slot)
    {
        var toggle = slot == null ? null : slot.GetComponent(typeof(UIGroupToggle)) as UIGroupToggle;
        return toggle == null ? null : toggle.Payload as ItemInfo;
    }

    static uint Key(ItemInfo entry)
    {
        if (entry == null)
            return 0;
        return entry.ItemType >= SpecialBase ? entry.ItemType - SpecialBase : entry.ItemType;
    }
}
