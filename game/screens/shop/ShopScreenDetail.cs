using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// A product row's detail action: a box asks to be bought, consumables explain themselves.
public partial class ShopScreen
{
    const string BuyKey = "shop_buy";
    const string BoxInfoKey = "shop_box_info";
    const string SecondBoxInfoKey = "shop_box_info_2";
    const string PotionInfoTitleKey = "shop_potion_info_title";
    const string PotionInfoKey = "shop_potion_info";
    const string MaterialInfoTitleKey = "shop_material_info_title";
    const string MaterialInfoKey = "shop_material_info";

    public void ShowProductDetail(IUIListObject row)
    {
        var product = PayloadOf(row) as ProductInfo;
        if (product == null || product.Goods.Count == 0)
            return;
        GameLog.Log("Product details of " + product.ProductId);
        pendingProduct = product;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(product.Goods[0].Kind);
        if (definition == null)
        {
            GameLog.LogError("Shop product detail without an item definition: " + product.Goods[0].Kind);
            return;
        }
        if (definition.IsEquipment())
        {
            ItemInfo equipped = GameState.GetEquippedItem(definition.Category);
            TolvarItemDef.ItemData equippedDefinition =
                equipped == null ? null : ShopCatalogue.Definition(equipped.ItemType);
            if (equipped != null && equippedDefinition == null)
                return;
            var view = row == null ? null : row.gameObject.GetComponent(typeof(ProductRowView)) as ProductRowView;
            ShowProductCompare(equippedDefinition, equipped, product,
                               view == null || view.iconHolder == null ? null : view.iconHolder.transform);
            return;
        }
        switch (definition.Category)
        {
        case TolvarItemDef.ItemCategory.SpecialSingle: ConfirmBoxPurchase(product); break;
        case TolvarItemDef.ItemCategory.HealthPotion:
        case TolvarItemDef.ItemCategory.EnergyPotion:
            Own(Notice(GameState.GetText(PotionInfoTitleKey), GameState.GetText(PotionInfoKey)));
            break;
        case TolvarItemDef.ItemCategory.EnhanceMaterial:
            Own(Notice(GameState.GetText(MaterialInfoTitleKey), GameState.GetText(MaterialInfoKey)));
            break;
        }
    }

    public void ConfirmBoxPurchase(ProductInfo product)
    {
        string info = product.Goods.Count > 0 && product.Goods[0].Kind == BoxItem ? BoxInfoKey : SecondBoxInfoKey;
        ModalDialogController dialog = Own(Dialog(null, 2.0f, product.Name, GameState.GetText(info),
                                                  GameState.GetText(BuyKey), GameState.GetText(ConfirmKey)));
        if (dialog == null)
            return;
        dialog.onFirstButton = OnBoxPurchaseConfirmed;
        dialog.userData = product;
        dialog.SetModal(true);
    }

    public void OnBoxPurchaseConfirmed(ModalDialogController dialog) { Purchase(dialog.userData as ProductInfo); }
}
