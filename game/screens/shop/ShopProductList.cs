using System.Collections.Generic;
using qirn.Shop;
using VarurIzorov;

// The shop side's product list: the open tab's categories, in the comparer's order, a row each.
public partial class ShopScreen
{
    const float RowIconScale = 1.8f;
    const string TryOnKey = "CharacterPreview";
    const int NormalState = 0;
    const int DisabledState = 3;

    static readonly int[][] TabCategories = {
        new[] { 7, 8, 12, 9 }, new[] { 0 }, new[] { 2, 4, 3, 1 }, new[] { 11, 10 }, new[] { 5 },
    };

    public UIScrollingList productList;
    public GameObject productRowPrefab;
    readonly List<int> categoryFilter = new List<int>();
    int openTab;
    readonly List<ProductInfo> shownProducts = new List<ProductInfo>();
    readonly List<GameObject> rowIcons = new List<GameObject>();
    readonly ShopProductComparer productComparer = new ShopProductComparer();

    public IList<ProductInfo> ShownProducts
    {
        get {
            return shownProducts.AsReadOnly();
        }
    }

    // The data object of a list item, whichever kind of control it is.
    public static object PayloadOf(object control)
    {
        var plain = control as PlainControlBase;
        if (plain != null)
            return plain.Payload;
        var sprite = control as SpriteControlBase;
        return sprite == null ? null : sprite.Payload;
    }

    public void OnCategoryTabA() { OpenTab(0); }
    public void OnCategoryTabB() { OpenTab(1); }
    public void OnCategoryTabC() { OpenTab(2); }
    public void OnCategoryTabD() { OpenTab(3); }
    public void OnCategoryTabE() { OpenTab(4); }

    // A list that arrives later rebuilds the tab the player is on, not the first one.
    public void RebuildOpenTab() { OpenTab(openTab); }

    void OpenTab(int tab)
    {
        openTab = tab;
        selectedProductButton = null;
        if (productPanel != null)
            productPanel.Hide();
        if (buyButton != null)
            buyButton.SetButtonState(DisabledState);
        previewItems.Clear();
        RefreshStatPanel();
        ResetModelToEquipped();
        ClearProductList();
        categoryFilter.Clear();
        categoryFilter.AddRange(TabCategories[tab]);
        BuildProductList();
    }

    public void ClearProductList()
    {
        if (productList != null)
            productList.RemoveAll(true);
    }

    public void BuildProductList()
    {
        shownProducts.Clear();
        foreach (int category in categoryFilter)
            foreach (ProductInfo product in catalogue.Products)
            {
                TolvarItemDef.ItemData definition = ShopCatalogue.FirstDefinition(product);
                if (definition != null && (int)definition.Category == category)
                    shownProducts.Add(product);
            }
        shownProducts.Sort(productComparer);
        if (productList == null || productRowPrefab == null)
            return;
        foreach (ProductInfo product in shownProducts)
            AddProductRow(product);
        if (productList.Count > 0)
            productList.GlideTo(0, 0.0f);
    }

    // What the rows tell of the bag (the owned counts) after the bag changed under them.
    public void RefreshProductRows()
    {
        if (productList == null)
            return;
        for (int i = 0; i < productList.Count; ++i)
        {
            IUIListObject row = productList.GetItem(i);
            var view = row == null ? null : row.gameObject.GetComponent(typeof(ProductRowView)) as ProductRowView;
            if (view != null)
                view.Refresh();
        }
    }

    void AddProductRow(ProductInfo product)
    {
        IUIListObject row = productList.Spawn(productRowPrefab);
        var plain = row as PlainControlBase;
        if (plain != null)
            plain.Payload = product;
        var sprite = row as SpriteControlBase;
        if (sprite != null)
            sprite.Payload = product;
        rowIcons.Clear();
        foreach (GoodsInfo goods in product.Goods)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(goods.Kind);
            GameObject icon = definition == null ? null : CreateItemIcon(definition, RowIconScale);
            if (icon != null)
                rowIcons.Add(icon);
        }
        var view = row.gameObject.GetComponent(typeof(ProductRowView)) as ProductRowView;
        if (view == null)
        {
            GameLog.LogError("A product row without its view");
            return;
        }
        if (view.button != null)
        {
            UIButton button = view.button;
            button.SetPointerHandler(delegate(ref POINTER_INFO pointer) { OnProductRowInput(pointer, button); });
            button.Payload = row;
        }
        row.gameObject.SetActiveRecursively(shopMode);
        view.Setup(row, rowIcons);
    }

    // The row whose clear select button was tapped: the row's own card shows the selection.
    static Component RowOf(UIButton select)
    {
        var row = select.Payload as IUIListObject;
        return row == null ? (Component)select : row.gameObject.transform;
    }

    // A tap on a row's button selects its product.
    public void OnProductRowInput(POINTER_INFO pointer, UIButton tapped)
    {
        if (pointer.EventKind != PointerEventKind.Click || tapped == null)
            return;
        if (selectedProductButton != null)
            SetHighlight(RowOf(selectedProductButton), false);
        if (buyButton != null)
            buyButton.SetButtonState(NormalState);
        SetHighlight(RowOf(tapped), true);
        if (tapped == selectedProductButton)
            return;
        selectedProductButton = tapped;
        previewItems.Clear();
        var product = PayloadOf(tapped.Payload) as ProductInfo;
        if (productPanel != null && product != null)
            productPanel.Show(product);
        ResetModelToEquipped();
        bool special;
        if (product == null || IsBoxProduct(product, out special))
        {
            RefreshStatPanel();
            return;
        }
        bool triedOn = false;
        foreach (GoodsInfo goods in product.Goods)
        {
            TolvarItemDef.ItemData definition = ShopCatalogue.Definition(goods.Kind);
            if (definition == null)
            {
                GameLog.LogError("Shop goods without an item definition: " + goods.Kind);
                continue;
            }
            if (!definition.IsEquipment())
                continue;
            previewItems[definition] = null;
            WearItem(definition.NewEntry());
            triedOn = true;
        }
        if (previewLabel != null)
            previewLabel.Text = triedOn ? GameState.GetText(TryOnKey) : "";
        RefreshStatPanel();
    }
}
