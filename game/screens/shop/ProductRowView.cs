using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// One row of the product list: name, price, up to three goods icons and, for a product of one
// goods entry, what that entry is.
public class ProductRowView : ItemRowView
{
    const string MaxEnchantKey = "skill_max_level";
    const string OwnedKey = "shop_owned";
    const string Slash = "/";
    const float IconOffset = 50.0f;

    public UIButton detailButton;
    public UIButton button;
    public SpriteText ownedText;
    public SpriteText requiredLevelText;
    public IUIListObject rowItem;
    public ProductInfo product;
    public ItemInfo ownedItem;

    public void Setup(IUIListObject row, IList<GameObject> icons)
    {
        HideOptionalTexts();
        rowItem = row;
        product = ShopScreen.PayloadOf(row) as ProductInfo;
        if (product == null)
            return;
        SetText(nameText, product.Name);
        FillTexts();
        PlaceIcons(icons);
    }

    // One icon in the middle; two side by side; three: a big one left, two small ones right.
    void PlaceIcons(IList<GameObject> icons)
    {
        if (icons == null)
            return;
        int count = icons.Count;
        for (int i = 0; i < count && i < 3; i++)
        {
            GameObject icon = icons[i];
            if (icon == null)
                continue;
            icon.transform.parent = iconHolder.transform;
            icon.transform.localRotation = Quaternion.identity;
            icon.layer = iconHolder.layer;
            if (count == 1)
            {
                icon.transform.localPosition = Vector3.zero;
                continue;
            }
            Vector3 place = i == 0 ? Vector3.left * IconOffset : Vector3.right * IconOffset;
            bool small = count >= 3 && i > 0;
            if (small)
                place += (i == 1 ? Vector3.up : Vector3.down) * IconOffset;
            icon.transform.localPosition = place;
            icon.transform.localScale = Vector3.one * (small ? 0.5f : 1.0f);
        }
    }

    public void Refresh() { FillTexts(); }

    void FillTexts()
    {
        if (product == null)
            return;
        ShowPrice();
        if (product.Goods.Count == 1)
            FillSingleGoods(product.Goods[0]);
        else
        {
            Show(enchantText, false);
            Show(statText, false);
            Show(countText, false);
            SetText(ownedText, "");
            Show(detailButton, true);
        }
        if (detailButton != null)
        {
            detailButton.notifyTarget = this;
            detailButton.notifyMethod = "OnDetailButton";
        }
    }

    void ShowPrice()
    {
        if (priceLabel == null)
            return;
        if (product.SecondPrice > 0)
            priceLabel.SetSecondCurrency(product.SecondPrice);
        else if (product.ThirdPrice > 0)
            priceLabel.SetThirdCurrency(product.ThirdPrice);
        else
            priceLabel.SetFirstCurrency(product.Price);
    }

    void FillSingleGoods(GoodsInfo goods)
    {
        TolvarItemDef.ItemData d = ShopCatalogue.Definition(goods.Kind);
        if (d == null)
            return;
        if (d.IsEquipment())
        {
            if (d.Enchantable)
                SetText(enchantText, GameState.GetText(MaxEnchantKey) + Separator +
                                         Decimal(ItemEnchantTable.GetMaxEnchantLevel(d.Type)));
            Show(enchantText, d.Enchantable);
            if (d.IsWeapon())
                ShowStat(AttackState, Decimal((uint)(d.GetMidValue() + 0.5f)));
            else if (d.IsArmor())
                ShowStat(DefenceState, Decimal((uint)d.GetMinValue()));
            else
            {
                Show(statIcon, false);
                SetText(statText, "");
            }
            Show(countText, false);
            SetText(ownedText, "");
            ShowRequiredLevel(requiredLevelText, d);
            Show(detailButton, true);
            return;
        }
        Show(enchantText, false);
        Show(statText, false);
        Show(statIcon, false);
        Show(requiredLevelText, false);
        if (d.Category == TolvarItemDef.ItemCategory.Gold || d.Category == TolvarItemDef.ItemCategory.SpecialUsable)
        {
            SetText(countText, "");
            SetText(ownedText, "");
            Show(detailButton, false);
            return;
        }
        // Looked up at each refresh, so a purchase shows in the row it was made from.
        ownedItem = GameState.FindItem((uint)d.Type);
        uint owned = ownedItem == null ? 0 : ownedItem.Count;
        Show(countText, true);
        SetText(countText, CountPrefix + Decimal(goods.Amount));
        string text = GameState.GetText(OwnedKey) + Separator + Decimal(owned);
        if (d.Category == TolvarItemDef.ItemCategory.HealthPotion ||
            d.Category == TolvarItemDef.ItemCategory.EnergyPotion)
            text += Slash + Decimal(d.StackLimit);
        SetText(ownedText, text);
        Show(detailButton, true);
    }

    void ShowStat(int iconState, string value)
    {
        Show(statIcon, true);
        if (statIcon != null)
            statIcon.SetButtonState(iconState);
        Show(statText, true);
        SetText(statText, value);
    }

    public void OnDetailButton()
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.ShowProductDetail(rowItem);
    }
}
