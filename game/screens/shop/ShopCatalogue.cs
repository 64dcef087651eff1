using System.Collections.Generic;
using qirn.Shop;

// The products the shop can show: the product table's game-currency goods first, then the server's
// list; the first product of an id wins. Adding renames each product to its display name.
public class ShopCatalogue
{
    public const uint FirstCurrencyGoods = 900005;
    public const uint SecondCurrencyGoods = 900006;
    const uint FixedPriceItemA = 900001;
    const uint FixedPriceItemB = 900002;
    const uint FixedPriceA = 150;
    const uint FixedPriceB = 200;

    readonly List<ProductInfo> products = new List<ProductInfo>();

    public IList<ProductInfo> Products
    {
        get {
            return products.AsReadOnly();
        }
    }

    public bool Contains(uint productId) { return products.Exists(p => p.ProductId == productId); }

    public void Clear() { products.Clear(); }

    public void AddProducts(IEnumerable<ProductInfo> list, bool gameCurrencyOnly)
    {
        if (list == null)
            return;
        foreach (ProductInfo product in list)
        {
            if (product == null || Contains(product.ProductId))
                continue;
            if (gameCurrencyOnly && (product.Price == 0 || product.BuyOnServer))
                continue;
            if (product.Goods.Count == 0)
                continue;
            GoodsInfo first = product.Goods[0];
            TolvarItemDef.ItemData definition = Definition(first.Kind);
            if (definition == null)
            {
                GameLog.LogError("Shop product without an item definition: " + first.Kind);
                continue;
            }
            if (product.Goods.Count == 1)
            {
                bool plural = first.Kind == FirstCurrencyGoods || first.Kind == SecondCurrencyGoods;
                product.Name = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), first.Amount, plural);
                if (first.Kind == FixedPriceItemA)
                    product.Price = FixedPriceA;
                else if (first.Kind == FixedPriceItemB)
                    product.Price = FixedPriceB;
            }
            else
                product.Name = TextFormat.FormatQuantity(definition.Grade, product.Name ?? "", 1, false);
            if (!string.IsNullOrEmpty(product.StoreProductId))
                continue;
            if (product.Price == 0 && product.SecondPrice == 0 && product.ThirdPrice == 0)
            {
                GameLog.LogError(string.Format("Shop product {0} ({1}) has no price", product.ProductId, product.Name));
                continue;
            }
            products.Add(product);
        }
    }

    public static TolvarItemDef.ItemData Definition(uint itemType)
    {
        return ItemDataTable.GetItemData((TolvarItemDef.ItemType)itemType);
    }

    // The definition of a product's first goods; none for a product whose goods are gone.
    public static TolvarItemDef.ItemData FirstDefinition(ProductInfo product)
    {
        return product == null || product.Goods.Count == 0 ? null : Definition(product.Goods[0].Kind);
    }
}

// The order of the product list: single goods before bundles, boxes before the other categories
// but the potions', then by category and by the goods' worth.
public class ShopProductComparer : IComparer<ProductInfo>
{
    public int Compare(ProductInfo a, ProductInfo b)
    {
        int byCount = a.Goods.Count.CompareTo(b.Goods.Count);
        if (byCount != 0)
            return byCount;
        TolvarItemDef.ItemData first = ShopCatalogue.FirstDefinition(a), second = ShopCatalogue.FirstDefinition(b);
        if (first == null || second == null)
            return (first == null ? 0 : 1) - (second == null ? 0 : 1);
        if (IsBox(first) && !BoxOrPotion(second))
            return -1;
        if (IsBox(second) && !BoxOrPotion(first))
            return 1;
        int byCategory = ((int)first.Category).CompareTo((int)second.Category);
        if (byCategory != 0)
            return byCategory;
        return Worth(a, first, first, second, true).CompareTo(Worth(b, second, first, second, false));
    }

    static bool IsBox(TolvarItemDef.ItemData d) { return d.Category == TolvarItemDef.ItemCategory.SpecialSingle; }

    static bool BoxOrPotion(TolvarItemDef.ItemData d)
    {
        return IsBox(d) || d.Category == TolvarItemDef.ItemCategory.HealthPotion ||
               d.Category == TolvarItemDef.ItemCategory.EnergyPotion;
    }

    // The value both sides are compared by is chosen by the left product's item (a, b: the two items).
    static double Worth(ProductInfo product, TolvarItemDef.ItemData own, TolvarItemDef.ItemData a,
                        TolvarItemDef.ItemData b, bool left)
    {
        if (product.Goods.Count > 1)
        {
            if (!a.IsArmor())
                return 0;
            double sum = 0;
            foreach (GoodsInfo goods in product.Goods)
            {
                TolvarItemDef.ItemData d = ShopCatalogue.Definition(goods.Kind);
                if (d != null)
                    sum += d.GetMinValue();
            }
            return sum;
        }
        if (a.IsWeapon())
            return own.GetMidValue();
        if (a.IsArmor())
            return own.GetMinValue();
        if (a.IsAccessory())
            return own.Level;
        if (a.Type == b.Type)
            return product.Goods[0].Amount;
        return (uint)own.Type;
    }
}
