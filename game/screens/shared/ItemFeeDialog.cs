using VarurIzorov;
using Object = VarurIzorov.Object;

// What the fee dialog asks of the shop screen that opened it.
public interface IFeeShop
{
    // True when the operation on the item was carried out.
    bool RunItemOperation(TolvarItemDef.ItemData item, uint count);
    void HandleCurrencyShortage(int kind);
}

// The dialog that asks for the fixed fee of 100 gold for a shop operation on an item, showing what
// the operation yields: the enhancement material of the item's level band, as many as its grade.
// A failed operation charges nothing and leaves the dialog open.
public class ItemFeeDialog : MonoBehaviour
{
    public const uint Fee = 100;
    const string TitleKey = "fee_title";
    const string HeaderKey = "fee_header";
    const string MessageKey = "fee_message";
    const string CountPrefix = "x";
    static readonly Vector3 ModelPlace = new Vector3(0, 0, -0.1f);

    public SpriteText TitleLabel;
    public SpriteText MessageLabel;
    public SpriteText HeaderLabel;
    public UIButton ItemButton;
    public SpriteText CountLabel;
    public UIButton ConfirmButton;
    public SpriteText PriceLabel;
    public UIButton CancelButton;
    public GameObject ItemModel;
    public TolvarItemDef.ItemData ItemData;
    public uint Count;
    // The shop screen that opened the dialog.
    public IFeeShop Shop;

    static void SetText(SpriteText label, string text)
    {
        if (label != null)
            label.Text = text;
    }

    void Start()
    {
        SetText(TitleLabel, GameState.GetText(TitleKey));
        SetText(HeaderLabel, GameState.GetText(HeaderKey));
        if (ConfirmButton != null)
            ConfirmButton.Text = GameState.GetText("btn_ok");
        if (CancelButton != null)
            CancelButton.Text = GameState.GetText("btn_close");
        SetText(PriceLabel, Fee.ToString());
    }

    public void Show(TolvarItemDef.ItemData item)
    {
        SetText(MessageLabel, string.Format(GameState.GetText(MessageKey),
                                            TextFormat.FormatQuantity(item.Grade, item.GetName(), 1, false)));
        ItemData = ItemDataTable.GetItemData(item.GetEnchantMaterial());
        Count = (uint)item.Grade;
        SetText(CountLabel, CountPrefix + Count);
        if (ItemData != null && ItemButton != null)
            ItemButton.Text = TextFormat.FormatQuantity(ItemData.Grade, ItemData.GetName(), Count, false);
        ItemModel =
            ItemData == null || FlowLinks.BuildItemModel == null ? null : FlowLinks.BuildItemModel(ItemData, 1.0f);
        if (ItemModel != null && ItemButton != null)
        {
            ItemModel.transform.parent = ItemButton.transform;
            ItemModel.transform.localRotation = Quaternion.identity;
            ItemModel.transform.localPosition = ModelPlace;
        }
        FlowLinks.Block(transform, true);
        UIManager manager = UIManager.Instance;
        if (manager != null)
            manager.AddObjectListener(transform, touched =>
                                                 {
                                                     if (touched == transform)
                                                         Close();
                                                 });
    }

    public void Confirm()
    {
        if (GameState.GetCurrency() < Fee)
        {
            Close();
            if (Shop != null)
                Shop.HandleCurrencyShortage(0);
            return;
        }
        if (Shop == null || !Shop.RunItemOperation(ItemData, Count))
            return;
        GameState.ChangeCurrency(CurrencyKind.First, -(long)Fee);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.RefreshCurrency();
        Close();
    }

    public void Close()
    {
        FlowLinks.Block(transform, false);
        UIManager manager = UIManager.Instance;
        if (manager != null)
            manager.RemoveObjectListener(transform);
    }

    void OnDestroy()
    {
        if (ItemModel != null)
            Destroy(ItemModel);
    }
}
