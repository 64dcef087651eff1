using System.Collections;
using qirn.Shop;
using VarurIzorov;

// The popup that opens a bought box: the closed box first, then the opening animation and what the
// box gave. The shop makes one and reuses it; currency from the box reaches the labels only once the
// result shows, and rare equipment is announced to the chat.
public class BoxResultPopup : MonoBehaviour
{
    const string TitleKey = "shop_receive_title";
    const string AmountKey = "shop_count";
    const string RareContentsKey = "box_result_rare";
    const string ContentsKey = "box_result_contents";
    const string BuyKey = "shop_buy";
    const string ConfirmKey = "btn_ok";
    const string OpenKey = "shop_box_open";
    const string AnnouncementKey = "box_announcement";
    const string NamePrefix = "[#FFEB04]";
    const string NameClose = "[#FFFFFF]";
    const string OpeningRoutine = "AnimationRoutine";
    const int AnnouncedGrade = 3;

    public GameObject closedGroup;
    public SpriteRoot boxSprite;
    public UIButton openButton;
    public SpriteSheetAnimator openAnimation;
    public Material specialMaterial;
    public Material normalMaterial;
    public GameObject resultGroup;
    public SpriteText titleLabel;
    public SpriteText contentsLabel;
    public Component iconAnchor;
    public UIButton buyAgainButton;
    public UIButton closeButton;
    public System.Action buyAgainCallback;
    public TolvarItemDef.ItemData itemData;
    public GameObject itemIcon;
    public bool special;

    public void Open(string productName, bool isSpecial, GoodsInfo goods, System.Action buyAgain)
    {
        itemData = ShopCatalogue.Definition(goods.Kind);
        if (itemData == null)
        {
            GameLog.LogError("Box result without an item definition: " + goods.Kind);
            return;
        }
        special = isSpecial;
        if (boxSprite != null)
            boxSprite.SetMaterial(special ? specialMaterial : normalMaterial);
        SetText(titleLabel, string.Format(GameState.GetText(TitleKey), productName));
        string phrase = TextFormat.FormatQuantity(itemData.Grade, itemData.GetName(), goods.Amount, false);
        if (itemData.Category == TolvarItemDef.ItemCategory.Gold)
            SetText(contentsLabel, string.Format(GameState.GetText(AmountKey), goods.Amount));
        else
            SetText(contentsLabel,
                    string.Format(GameState.GetText(itemData.Grade > 1 ? RareContentsKey : ContentsKey), phrase));
        SetCaption(buyAgainButton, BuyKey);
        SetCaption(closeButton, ConfirmKey);
        SetCaption(openButton, OpenKey);
        itemIcon = ShopScreen.CreateItemIcon(itemData, 1.0f);
        if (itemIcon != null && iconAnchor != null)
        {
            itemIcon.transform.parent = iconAnchor.transform;
            itemIcon.transform.localPosition = Vector3.forward * -0.1f;
            itemIcon.transform.localRotation = Quaternion.identity;
        }
        buyAgainCallback = buyAgain;
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (camera != null)
        {
            transform.parent = camera.transform;
            transform.localPosition = Vector3.forward * 2.0f;
            transform.localRotation = Quaternion.identity;
        }
        UIRootController.SetModalBlocker(transform, true);
        Shown(closedGroup, true);
        if (openAnimation != null)
            openAnimation.gameObject.SetActiveRecursively(false);
        Shown(resultGroup, false);
    }

    public void OnOpenButton()
    {
        if (openAnimation != null)
        {
            openAnimation.gameObject.SetActiveRecursively(true);
            openAnimation.Play(0.5f, false);
        }
        StartCoroutine(OpeningRoutine);
    }

    IEnumerator AnimationRoutine()
    {
        yield return new WaitForSeconds(0.4f);
        // The rest of the frames play slower, over what is left of 1.6 s.
        if (openAnimation != null)
            openAnimation.Duration = 1.6f;
        if (boxSprite != null)
            boxSprite.gameObject.SetActiveRecursively(false);
        if (openButton != null)
            openButton.gameObject.SetActiveRecursively(false);
        while (openAnimation != null && openAnimation.IsPlaying)
            yield return new WaitForSeconds(0.1f);
        Shown(closedGroup, false);
        Shown(resultGroup, true);
        ShopScreen.RefreshCurrencyLabels();
        if (itemData.Grade >= AnnouncedGrade && itemData.IsEquipment())
            Announce();
    }

    void Announce()
    {
        string player = NamePrefix + GameState.GetName() + NameClose;
        string item = TextFormat.FormatQuantity(itemData.Grade, NamePrefix + itemData.GetName() + NameClose, 1, false);
        ServerSession session = ServerSession.Instance;
        if (session != null)
            session.SendChat(string.Format(GameState.GetText(AnnouncementKey), player, item), true);
    }

    public void OnBuyAgainButton()
    {
        if (buyAgainCallback == null)
            return;
        Close();
        buyAgainCallback();
    }

    public void OnCloseButton() { Close(); }

    public void Close() { UIRootController.SetModalBlocker(transform, false); }

    void OnDisable() { ReleaseIcon(); }

    public void ReleaseIcon()
    {
        if (itemIcon != null)
            Destroy(itemIcon);
        itemIcon = null;
    }

    static void Shown(GameObject part, bool shown)
    {
        if (part != null)
            part.SetActiveRecursively(shown);
    }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    static void SetCaption(UIButton button, string key)
    {
        if (button != null)
            button.Text = GameState.GetText(key);
    }
}
