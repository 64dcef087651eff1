using System.Globalization;
using qirn.Game;
using VarurIzorov;

// The screen's two sides, the bag on one and the shop on the other, and its lifecycle.
public partial class ShopScreen
{
    // The panel target that opens the shop side, which is also the shop tab's caption key.
    public const string ShopTarget = "shop_title";
    const string InventoryTabKey = "item_detail";
    const string StylePrefix = "[#A0A0A0]";
    const string BagCountOpen = "";
    const string BagCountFull = "[#FF4040]";
    const string BagCountSeparator = " / ";
    const string BagCountClose = "";
    const string BagCountFullClose = "[#FFFFFF]";

    public GameObject inventoryGroup;
    public GameObject shopGroup;
    public UIButton inventoryTab;
    public UIButton shopTab;
    public SpriteText bagCountLabel;
    public SpriteText previewLabel;
    public Component switchHiddenObject;
    public bool inventoryVisited;

    // The category tabs' captions, the fourth one's two joined; the side tabs' come with the side.
    // The wide languages' two stand on two lines: the row of five tabs has no room for them on one.
    static readonly string[] TabKeys = { "shop_tab_items", "shop_tab_weapons", "shop_tab_armour", "shop_tab_special",
                                         "shop_tab_accessories" };
    const string FourthTabSecondKey = "item_900003";
    const string WideTabSeparator = " /\n";
    const string NarrowTabSeparator = "/";

    public UIGroupToggle[] categoryTabs = new UIGroupToggle[5];

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        SetCaptions();
        if (previewLabel != null)
            previewLabel.Text = "";
        GameDataManager data = GameDataManager.Instance;
        if (data != null && data.TargetPanelName == ShopTarget)
            shopMode = true;
        // The menu's own buttons give the shop their place while it shows.
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(false);
            flow.SetFourthButtonVisible(false);
        }
        RefreshCurrencyLabels();
        ShowMoney();
        ClearInventoryList(true);
        ClearProductList();
        BuildInventory();
        RelayoutInventory();
        previewItems.Clear();
        RefreshStatPanel();
        ShowEquipIcons();
        ApplyMode();
        if (modelAnchor != null)
            GameFlowController.AttachCharacterTo(modelAnchor);
        // The server's list, with its currencies, is asked for whenever the shop opens.
        if (ServerSession.Instance != null)
            RequestProducts();
    }

    // Leaving the shop: the bag's slots go and the model wears its own equipment again.
    public void Close()
    {
        if (!gameObject.active || ServerSession.Instance == null)
            return;
        ClearInventoryList(true);
        ResetModelToEquipped();
        shopMode = false;
        productListAnswer = null;
    }

    // The character goes back to the menu before the panel, its parent, is destroyed, and is the
    // main camera's from then on, covered by a dialog or not.
    public void ReleaseModel()
    {
        UIPrefabFactory.Instance.CreatePanel(false);
        GameFlowController.AttachCharacterTo(null);
        figureCovered = false;
    }

    void OnPanelClosing()
    {
        Close();
        ReleaseModel();
    }

    void SetCaptions()
    {
        int language = LanguageManager.GetLanguage();
        string separator = language == LanguageManager.English || language == LanguageManager.Japanese
                               ? WideTabSeparator
                               : NarrowTabSeparator;
        for (int i = 0; i < categoryTabs.Length && i < TabKeys.Length; i++)
            if (categoryTabs[i] != null)
                categoryTabs[i].Text =
                    GameState.GetText(TabKeys[i]) + (i == 3 ? separator + GameState.GetText(FourthTabSecondKey) : "");
        Caption(sellButton, SellKey);
        Caption(equipButton, EquipKey);
        Caption(enchantButton, EnchantKey);
        Caption(buyButton, BuyKey);
        Caption(exchangeButton, ExchangeKey);
    }

    static void Caption(UIButton button, string key)
    {
        if (button != null)
            button.Text = GameState.GetText(key);
    }

    public void ApplyMode()
    {
        if (shopMode)
        {
            SetTab(inventoryTab, NormalState, InventoryTabKey, true);
            SetTab(shopTab, DisabledState, ShopTarget, false);
            SetShown(shopGroup, true);
            SetShown(inventoryGroup, false);
            if (categoryTabs.Length > 0 && categoryTabs[0] != null)
                categoryTabs[0].SetValue(true);
            OnCategoryTabA();
            if (productListAnswer == null)
            {
                if (!productListTimedOut)
                    UIPrefabFactory.Instance.CreatePanel(true);
                else if (!unavailableNoticeShown)
                    ShowShopUnavailableNotice();
            }
        }
        else
        {
            inventoryVisited = true;
            SetTab(inventoryTab, DisabledState, InventoryTabKey, false);
            SetTab(shopTab, NormalState, ShopTarget, true);
            SetShown(shopGroup, false);
            SetShown(inventoryGroup, true);
            RefreshWornMarks();
        }
        if (switchHiddenObject != null)
            switchHiddenObject.gameObject.SetActiveRecursively(false);
        RefreshBagCount();
        selectedProductButton = null;
        pendingProduct = null;
        previewItems.Clear();
        RefreshStatPanel();
    }

    // The open side's tab is the disabled one; the style prefix marks the closed one.
    static void SetTab(UIButton tab, int state, string key, bool styled)
    {
        if (tab == null)
            return;
        tab.SetButtonState(state);
        tab.Text = (styled ? StylePrefix : "") + GameState.GetText(key);
    }

    static void SetShown(GameObject part, bool shown)
    {
        if (part != null)
            part.SetActiveRecursively(shown);
    }

    public void OnShopTab()
    {
        if (shopMode)
            return;
        shopMode = true;
        ApplyMode();
        ClearInventoryList(false);
    }

    public void OnInventoryTab()
    {
        if (!shopMode)
            return;
        ResetModelToEquipped();
        shopMode = false;
        ApplyMode();
        RelayoutInventory();
    }

    public void RefreshBagCount()
    {
        if (bagCountLabel != null)
            bagCountLabel.Text = BagCountText();
    }

    public static string BagCountText()
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        int count = character == null ? 0 : character.Items.Count;
        uint capacity = GameState.GetInventorySize();
        bool full = count >= capacity;
        return (full ? BagCountFull : BagCountOpen) + count.ToString(CultureInfo.InvariantCulture) + BagCountSeparator +
               capacity.ToString(CultureInfo.InvariantCulture) + (full ? BagCountFullClose : BagCountClose);
    }

    public void OnNoOpButton() {}

    void OnDestroy()
    {
        GameState.BalancesShown -= ShowMoney;
        CloseOwnDialogs();
        if (figureCovered)
            GameFlowController.SetCharacterDrawnOnUI(true);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(true);
            flow.SetFourthButtonVisible(true);
        }
        if (comparePopup != null)
            Destroy(comparePopup.gameObject);
        if (enchantScreen != null)
            Destroy(enchantScreen.gameObject);
        comparePopup = null;
        enchantScreen = null;
        CharacterSave character = GameState.GetCurrentCharacter();
        if (inventoryVisited && character != null && character.NewItems.Count > 0)
        {
            character.NewItems.Clear();
            GameState.MarkDirty();
        }
        GameState.SaveGame();
    }
}
