using qirn.Game;
using VarurIzorov;

// One slot of the bag: the entry's name, sell value, enchant level, its attack or defence against
// what the character wears, and the equipped, grade, level and new-item marks.
public class InventorySlotView : ItemRowView
{
    const string NewMarkPath = "UI/NewItemMark";
    const float NewMarkGap = 15.0f;
    public const string SlotMarkerName = "SlotMarker";
    const string EquippedKey = "item_equipped";
    static readonly string[] GradeKeys = { "", "grade_1", "grade_2", "grade_3" };

    public UIButton equippedMark;
    public SpriteText requiredLevelText;
    public SpriteText gradeText;
    public SpriteControlBase slotButton;
    public ItemInfo item;
    public TolvarItemDef.ItemData itemData;
    public GameObject newMark;
    // Set when a purchase flashes the slot's marker: no other slot shows one.
    public bool marked;

    public static GameObject newMarkPrefab;

    public void Setup(SpriteControlBase button, GameObject icon)
    {
        slotButton = button;
        item = button == null ? null : button.Payload as ItemInfo;
        itemData = item == null ? null : ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
        if (itemData == null)
            return;
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character != null && character.NewItems.Contains(item.ItemNumber))
            MakeNewMark();
        FillTexts();
        if (icon != null)
        {
            icon.transform.parent = iconHolder.transform;
            icon.transform.position = iconHolder.transform.position;
            icon.layer = iconHolder.layer;
            // The picture is a button of its own, in front of the card: a tap on it picks the card.
            var picture = icon.GetComponent(typeof(UIButton)) as UIButton;
            var card = button as UIGroupToggle;
            if (picture != null && card != null)
                picture.SetChangeHandler(control => card.SetValue(true));
        }
    }

    void MakeNewMark()
    {
        if (newMarkPrefab == null)
            newMarkPrefab = Resources.Load(NewMarkPath, typeof(GameObject)) as GameObject;
        if (newMarkPrefab == null)
        {
            GameLog.LogError("The new-item mark cannot be loaded from " + NewMarkPath);
            return;
        }
        Transform slot = slotButton.transform;
        // Measured in the card's own frame, so the mark rides with the card wherever the list puts it;
        // just left of the name, between it and the picture.
        Vector3 name = slot.InverseTransformPoint(nameText.transform.position);
        newMark = (GameObject)Instantiate(newMarkPrefab);
        newMark.transform.parent = slot;
        newMark.transform.localPosition = new Vector3(name.x - NewMarkGap, name.y, name.z - 0.1f);
        newMark.transform.localRotation = Quaternion.identity;
        newMark.transform.localScale = Vector3.one * 1.5f;
    }

    // Also after the slot was shown with all its parts: only those that apply stay.
    public void Refresh() { FillTexts(); }

    // The bag's list shows a row scrolled back into its window with every part of its slots.
    void OnEnable() { FillTexts(); }

    void FillTexts()
    {
        if (item == null || itemData == null)
            return;
        SetText(nameText, ItemName(itemData, 1));
        bool graded = itemData.Grade > 0 && itemData.IsEquipment();
        if (graded)
        {
            string caption = itemData.Grade < GradeKeys.Length ? GameState.GetText(GradeKeys[itemData.Grade]) : "";
            SetText(gradeText, TextFormat.FormatQuantity(itemData.Grade, caption, 1, false));
        }
        Show(gradeText, graded);
        if (priceLabel != null)
        {
            if (itemData.Tradeable)
                priceLabel.SetFirstCurrency(SellValue(itemData, item.Count));
            priceLabel.gameObject.SetActiveRecursively(itemData.Tradeable);
        }
        if (itemData.IsEquipment())
            FillEquipment();
        else
        {
            Show(enchantText, false);
            Show(statText, false);
            Show(statIcon, false);
            Show(countText, true);
            SetText(countText, CountPrefix + Decimal(item.Count));
            Show(equippedMark, false);
        }
        ShowRequiredLevel(requiredLevelText, itemData);
        Transform marker = transform.Find(SlotMarkerName);
        if (marker != null && marker.gameObject.active != marked)
            marker.gameObject.SetActiveRecursively(marked);
    }

    // A stack's worth saturates: a huge stack must not show a wrapped small value.
    public static uint SellValue(TolvarItemDef.ItemData definition, uint count)
    {
        ulong value = (ulong)System.Math.Max(0, definition.Price) * count;
        return value > uint.MaxValue ? uint.MaxValue : (uint)value;
    }

    void FillEquipment()
    {
        if (itemData.Enchantable)
            SetText(enchantText, string.Format(GameState.GetText(EnchantKey), item.Field7,
                                               ItemEnchantTable.GetMaxEnchantLevel(itemData.Type)));
        Show(enchantText, itemData.Enchantable);
        if (itemData.IsWeapon())
        {
            double current = (GameState.GetWeaponAttackMin() + GameState.GetWeaponAttackMax()) / 2.0;
            double value = ((ulong)item.Field9 + item.Field11) / 2.0;
            ShowStat(AttackState, current < value, (uint)(value + 0.5));
        }
        else if (itemData.IsArmor())
            ShowStat(DefenceState, item.Field9 > CurrentDefence(itemData.Category), item.Field9);
        else
        {
            SetText(statText, "");
            SetText(enchantText, "");
            Show(enchantText, false);
        }
        Show(countText, false);
        if (equippedMark != null)
        {
            equippedMark.Text = GameState.GetText(EquippedKey);
            equippedMark.gameObject.SetActiveRecursively(item.Equipped);
        }
    }

    void ShowStat(int iconState, bool better, uint value)
    {
        if (statIcon != null)
            statIcon.SetButtonState(iconState);
        SetText(statText, (better ? BetterMarker : WorseMarker) + Decimal(value));
    }

    static uint CurrentDefence(TolvarItemDef.ItemCategory category)
    {
        switch (category)
        {
        case TolvarItemDef.ItemCategory.Helmet: return GameState.GetArmorDefense1();
        case TolvarItemDef.ItemCategory.Armour: return GameState.GetArmorDefense2();
        case TolvarItemDef.ItemCategory.Gloves: return GameState.GetArmorDefense3();
        case TolvarItemDef.ItemCategory.Boots: return GameState.GetArmorDefense4();
        default: return 0;
        }
    }

    public bool ClearNewMark()
    {
        if (newMark == null)
            return false;
        newMark.transform.parent = null;
        Destroy(newMark);
        newMark = null;
        return true;
    }
}
