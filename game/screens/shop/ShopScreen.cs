using System.Collections.Generic;
using qirn.Shop;
using VarurIzorov;

// The shop and inventory screen: at most one lives; other screens reach it through Instance.
public partial class ShopScreen : MonoBehaviour
{
    const string NoticeTitleKey = "dlg_notice";
    const string ConfirmKey = "btn_ok";
    const string ConnectionKey = "net_disconnected";
    const string UnavailableKey = "shop_unavailable";
    static readonly string[] ShortageKeys = { "msg_need_gold", "msg_need_gems", "msg_need_medals" };

    static ShopScreen instance;

    public UIButton buyButton;
    // The buy button's panel, shown with the product picked.
    public ProductPanel productPanel;
    // The player's money over the shop: the first, second and third currency.
    public PriceLabel[] moneyLabels = new PriceLabel[0];

    public ProductListAns productListAnswer;
    public ProductInfo pendingProduct;
    public UIButton selectedProductButton;
    public bool shopMode;
    public bool productListTimedOut;
    public bool unavailableNoticeShown;
    readonly ShopCatalogue catalogue = new ShopCatalogue();

    public static ShopScreen Instance
    {
        get {
            if (instance == null)
                instance = (ShopScreen)Object.FindObjectOfType(typeof(ShopScreen));
            return instance;
        }
    }

    public bool ShopMode
    {
        get {
            return shopMode;
        }
        set {
            shopMode = value;
        }
    }

    public UIButton SelectedProductButton
    {
        get {
            return selectedProductButton;
        }
    }

    public ShopCatalogue Catalogue
    {
        get {
            return catalogue;
        }
    }

    void Awake()
    {
        // A copy of the panel wakes every object in it, the templates it carries too: they stay
        // out of view, and their copies are woken as they are made.
        foreach (GameObject template in new[] { inventoryRowPrefab, inventorySlotPrefab, productRowPrefab })
            if (template != null && template.transform.IsChildOf(transform))
                template.SetActiveRecursively(false);
        instance = this;
        if (modelDragArea != null)
            modelDragArea.SetPointerHandler(OnModelDrag);
        GameState.BalancesShown += ShowMoney;
    }

    public void ShowMoney()
    {
        // Told of a change after a scene load destroyed it.
        if (this == null)
        {
            GameState.BalancesShown -= ShowMoney;
            return;
        }
        if (moneyLabels.Length > 0 && moneyLabels[0] != null)
            moneyLabels[0].SetFirstCurrency(GameState.GetCurrency());
        if (moneyLabels.Length > 1 && moneyLabels[1] != null)
            moneyLabels[1].SetSecondCurrency(GameState.GetSecondCurrency());
        if (moneyLabels.Length > 2 && moneyLabels[2] != null)
            moneyLabels[2].SetThirdCurrency(GameState.GetThirdCurrency());
    }

    public static ModalDialogController ShowNotEnoughCurrency(int kind)
    {
        if (kind < 0 || kind >= ShortageKeys.Length)
            return null;
        return Notice(GameState.GetText(NoticeTitleKey), GameState.GetText(ShortageKeys[kind]));
    }

    public static ModalDialogController ShowConnectionNotice()
    {
        return Notice(GameState.GetText(NoticeTitleKey), GameState.GetText(ConnectionKey));
    }

    public void ShowShopUnavailableNotice()
    {
        Own(Notice(GameState.GetText(NoticeTitleKey), GameState.GetText(UnavailableKey)));
        unavailableNoticeShown = true;
    }

    // A one-button notice, no parent, over everything.
    protected static ModalDialogController Notice(string title, string message)
    {
        ModalDialogController dialog = Dialog(null, 2.0f, title, message, GameState.GetText(ConfirmKey), null);
        if (dialog != null)
            dialog.SetModal(true);
        return dialog;
    }

    // The shop's own questions and notices stand free of it, in front of the screen: they go when it
    // goes (a panel's Back, the flow's switch), rather than stay over the next screen answering to a
    // shop that is gone.
    readonly List<ModalDialogController> ownDialogs = new List<ModalDialogController>();

    ModalDialogController Own(ModalDialogController dialog)
    {
        ownDialogs.RemoveAll(kept => kept == null);
        if (dialog != null)
            ownDialogs.Add(dialog);
        return dialog;
    }

    // A dialog's closing reaches its scripts, which may raise another: the list is let go first.
    void CloseOwnDialogs()
    {
        ModalDialogController[] closing = ownDialogs.ToArray();
        ownDialogs.Clear();
        foreach (ModalDialogController dialog in closing)
            if (dialog != null)
            {
                if (dialog.IsShown)
                    dialog.Close();
                Destroy(dialog.gameObject);
            }
    }

    // The dialog with its texts, not yet shown; a null second caption makes a one-button dialog.
    protected static ModalDialogController Dialog(Transform parent, float depth, string title, string message,
                                                  string first, string second)
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(parent, depth);
        if (dialog == null)
        {
            GameLog.LogError("No dialog for: " + message);
            return null;
        }
        dialog.titleControl.Text = title;
        dialog.messageText.Text = message;
        dialog.firstButton.Text = first;
        if (second != null)
            dialog.secondButton.Text = second;
        dialog.buttonFlags = second == null
                                 ? ModalDialogController.FirstButtonFlag
                                 : ModalDialogController.FirstButtonFlag | ModalDialogController.SecondButtonFlag;
        return dialog;
    }

    public static void RefreshCurrencyLabels() { GameState.ShowBalances(); }
}
