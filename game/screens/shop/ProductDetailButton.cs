using qirn.Shop;
using VarurIzorov;

// The detail button of a product row: shown on the shop side for a bundle or a single piece of
// equipment, and handing its row to the shop when pressed.
public class ProductDetailButton : MonoBehaviour
{
    // The kit keeps no reference to an interface in a prefab: a button without one takes the row it
    // sits in.
    public IUIListObject rowItem;

    void Start() { Setup(); }

    void OnEnable() { Refresh(); }

    public void Setup()
    {
        var button = GetComponent(typeof(UIButton)) as UIButton;
        if (button == null)
            return;
        button.notifyTarget = this;
        button.notifyMethod = "OnDetailButton";
    }

    public void Refresh()
    {
        if (this == null)
            return;
        bool wanted = Wanted();
        // Only a change is sent: activating or deactivating again would rerun the row's handlers.
        if (wanted != gameObject.active)
            gameObject.SetActiveRecursively(wanted);
    }

    bool Wanted()
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop == null || !shop.shopMode)
            return false;
        var product = ShopScreen.PayloadOf(Row()) as ProductInfo;
        if (product == null)
            return false;
        if (product.Goods.Count != 1)
            return true;
        TolvarItemDef.ItemData definition = ShopCatalogue.Definition(product.Goods[0].Kind);
        return definition != null && definition.IsEquipment();
    }

    public void OnDetailButton()
    {
        ShopScreen shop = ShopScreen.Instance;
        if (shop != null)
            shop.ShowProductDetail(Row());
    }

    IUIListObject Row()
    {
        if (rowItem == null && transform.parent != null)
            rowItem = transform.parent.GetComponent(typeof(UIListEntryGroup)) as IUIListObject;
        return rowItem;
    }
}
