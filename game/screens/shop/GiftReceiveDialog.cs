using System;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// One gift the game server holds for the player: its text and goods, and the button that claims
// it. The flow controller shows one dialog a gift and waits until its claim has ended.
public class GiftReceiveDialog : MonoBehaviour, IGiftDialog
{
    const string TitleKey = "gift_title";
    const string CaptionKey = "gift_caption";
    const string HintKey = "gift_receive_hint";
    const string ReceivedKey = "gift_received";
    const string NoticeTitleKey = "dlg_notice";
    const string FailedKey = "gift_failed";
    const string ConfirmKey = "btn_ok";
    const string ReceiveKey = "gift_receive";
    const float AnswerSeconds = 10.0f;

    public SpriteText titleText;
    public SpriteText giftText;
    public SpriteText captionText;
    public UIButton[] itemSlots = new UIButton[0];
    public UIButton receiveButton;
    public GiftInfo gift;
    public bool finished;
    bool answered;

    public bool IsFinished
    {
        get {
            return finished;
        }
    }

    public bool IsClosed
    {
        get {
            return finished;
        }
    }

    void Start()
    {
        SetText(titleText, GameState.GetText(TitleKey));
        SetText(captionText, GameState.GetText(CaptionKey));
        if (receiveButton != null)
            receiveButton.Text = GameState.GetText(ReceiveKey);
    }

    public void Show(bool show, GiftInfo shown)
    {
        UIRootController.SetModalBlocker(transform, show);
        if (!show)
        {
            if (UIManager.Exists)
                UIManager.Instance.RemoveObjectListener(transform);
            return;
        }
        gift = shown;
        finished = false;
        // The server names the gift's text by its key: the player reads it in the game's language.
        SetText(giftText, GameState.GetText(shown.Message));
        for (int i = 0; i < itemSlots.Length; i++)
            FillSlot(itemSlots[i], i < shown.Goods.Count ? shown.Goods[i] : null);
        if (shown.Goods.Count == 2)
            foreach (UIButton slot in itemSlots)
                if (slot != null)
                    slot.transform.localPosition = slot.transform.localPosition + Vector3.left * 80.0f;
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
    }

    static void FillSlot(UIButton slot, GoodsInfo goods)
    {
        if (slot == null)
            return;
        TolvarItemDef.ItemData definition =
            goods == null ? null
                          : ItemDataTable.GetItemData((TolvarItemDef.ItemType)AccountAnswers.ItemKind(goods.Kind));
        if (goods != null && definition == null)
            GameLog.LogError("A gift's goods without an item definition: " + goods.Kind);
        GameObject icon = definition == null ? null : ShopScreen.CreateItemIcon(definition, 1.0f);
        if (definition != null && icon == null)
            GameLog.LogError("A gift's goods without an icon: " + goods.Kind);
        if (icon == null)
        {
            slot.gameObject.SetActiveRecursively(false);
            return;
        }
        icon.transform.parent = slot.transform;
        icon.transform.localRotation = Quaternion.identity;
        icon.transform.localPosition = Vector3.forward * -0.1f;
        bool plural = definition.Category == TolvarItemDef.ItemCategory.Gold ||
                      definition.Category == TolvarItemDef.ItemCategory.SpecialUsable;
        slot.Text = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), goods.Amount, plural);
    }

    public void OnObjectTapped(Transform tapped)
    {
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null)
            notice.Show(GameState.GetText(HintKey), 0.0f);
    }

    public void OnReceive()
    {
        ServerSession session = ServerSession.Instance;
        if (session == null || !session.RequestReceiveGift(gift.GiftId, OnReceiveAnswer))
        {
            ShowFailure();
            return;
        }
        answered = false;
        UIPrefabFactory waiting = UIPrefabFactory.Instance;
        waiting.CreatePanel(true);
        // Hiding the dialog stops its own coroutines: the timeout runs on the waiting indicator's
        // host, which stays up, and ends without effect once the answer has come.
        waiting.StartCoroutine(AnswerTimeout());
        Show(false, gift);
    }

    System.Collections.IEnumerator AnswerTimeout()
    {
        yield return new WaitForSeconds(AnswerSeconds);
        if (this == null || answered)
            yield break;
        UIPrefabFactory.Instance.CreatePanel(false);
        ShowFailure();
    }

    // Null when the connection went before the answer: the gift stays the server's to claim again.
    public void OnReceiveAnswer(OpRecvGiftAns answer)
    {
        if (answer == null)
        {
            if (this == null || answered)
                return;
            answered = true;
            UIPrefabFactory.Instance.CreatePanel(false);
            ShopScreen.ShowConnectionNotice();
            finished = true;
            return;
        }
        // The answer names its gift; one without a name is this dialog's.
        uint giftId = answer.Field1 != 0 ? answer.Field1 : gift == null ? 0 : gift.GiftId;
        bool mine = this != null && gift != null && giftId == gift.GiftId;
        if (mine)
        {
            answered = true;
            UIPrefabFactory.Instance.CreatePanel(false);
        }
        if (!answer.Success)
        {
            if (mine)
                ShowFailure();
            return;
        }
        AccountAnswers.ApplyGift(giftId, answer.Goods);
        if (!mine)
            return;
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null)
            notice.Show(GameState.GetText(ReceivedKey), 0.0f);
        finished = true;
    }

    public void ShowFailure()
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 0.5f);
        if (dialog != null)
        {
            dialog.titleControl.Text = GameState.GetText(NoticeTitleKey);
            dialog.messageText.Text = GameState.GetText(FailedKey);
            dialog.firstButton.Text = GameState.GetText(ConfirmKey);
            dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
            dialog.SetModal(true);
        }
        finished = true;
    }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }
}
