using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;

// Shown when the player's character has fallen: continue on the spot for a price, retry the stage
// or give up. While up it stops the stage timer, closes the pause menu, hides one HUD object, shows
// a tip and lays out the equipment gained in the stage, which giving up would lose. A continue in
// play mode 4 costs the first currency, growing with the continues made; elsewhere it costs the
// configured amount of the second currency.
public class ContinueScreen : MonoBehaviour
{
    // The touch pad stands nearer the camera than the screen, over its lower left.
    public const string HiddenHudName = PlayerCharacterController.TouchPadName;
    public const string ChargePromptPath = "UI/ChargePrompt";
    public const int RisingPriceMode = 4;
    public const float AddedSeconds = 30.0f;
    const string TitleKey = "continue_title";
    const string CaptionKey = "continue_retry";
    const string ItemsKey = "continue_items_at_risk";
    const string ContinueKey = "continue_button";
    const string NoteKey = "continue_note_time";
    const string NoticeTitleKey = "dlg_notice";
    const string GiveUpWarningKey = "continue_give_up_warning";
    const string GiveUpKey = "continue_give_up";
    const string GiveUpCaptionKey = "continue_give_up_button";
    const string ConfirmKey = "btn_ok";
    const string CancelKey = "ui_input_cancel";
    const string MissingItemError = "A gained item has no definition: ";
    const string MissingPromptError = "No charge prompt to show";
    public const string OpenedFormat = "The continue screen asks {0} of currency {1}";
    public const string PaidFormat = "Continue {0} paid: {1} of currency {2}, {3} left";
    public const string PromptText = "The charge prompt opens";
    const float RowGap = 20.0f;
    const float GiveUpWait = 2.5f;

    public SpriteText titleText;
    public UIButton continueButton;
    public UIButton captionButton;
    public UIButton itemRowTemplate;
    public SpriteText itemsCaption;
    public SpriteText noteText;
    public SpriteText tipText;
    public PriceLabel priceLabel;
    public UIButton giveUpButton;
    public GameObject hiddenHudObject;
    public readonly List<GameObject> itemRows = new List<GameObject>();
    public bool hasRiskedItems;
    // The presses its buttons took since it showed; a finger down before then, on the battle's
    // controls or the ground beneath, meant the battle and never one of them.
    readonly List<int> pressesSinceShown = new List<int>();
    float shownAt;

    static int PlayMode
    {
        get {
            GameDataManager data = GameDataManager.Instance;
            return data == null ? 0 : data.PlayMode;
        }
    }

    static void SetSuspended(bool suspended)
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.PlaySuspended = suspended;
    }

    static BattleHudController Hud
    {
        get {
            return BattleHudController.Instance;
        }
    }

    // The first-currency price of the next continue in play mode 4.
    public static int RisingPrice
    {
        get {
            return Hud == null ? 0 : Hud.GetContinuePrice();
        }
    }

    void Awake()
    {
        foreach (UIButton button in new[] { continueButton, captionButton, giveUpButton })
            if (button != null)
                button.AddPointerHandler(TakeOnlyNewPresses);
        gameObject.SetActiveRecursively(false);
        if (titleText != null)
            titleText.Text = StageScene.Text(TitleKey);
        if (itemsCaption != null)
            itemsCaption.Text = StageScene.Text(ItemsKey);
        if (noteText != null)
            noteText.Text = string.Empty;
        if (tipText != null)
            tipText.Text = string.Empty;
    }

    // The buttons take their captions as they open: a label made as the HUD wakes can come before
    // the UI manager's font.
    void SetCaptions()
    {
        if (continueButton != null)
            continueButton.Text = StageScene.Text(ContinueKey);
        if (captionButton != null)
            captionButton.Text = StageScene.Text(CaptionKey);
        if (giveUpButton != null)
            giveUpButton.Text = StageScene.Text(GiveUpCaptionKey);
    }

    // The engine still sends this to the object its own Awake switched off.
    void OnEnable()
    {
        if (!gameObject.active)
            return;
        // The pause menu's close lets go of the input, so it closes before the screen holds it.
        GameObject pause = GameObject.Find(PausePopup.ObjectName);
        var popup = pause == null ? null : pause.GetComponent(typeof(PausePopup)) as PausePopup;
        if (popup != null)
            popup.Close();
        SetSuspended(true);
        shownAt = Time.time;
        pressesSinceShown.Clear();
        hasRiskedItems = false;
        hiddenHudObject = GameObject.Find(HiddenHudName);
        if (hiddenHudObject != null)
            hiddenHudObject.SetActiveRecursively(false);
        int mode = PlayMode;
        SetCaptions();
        if (priceLabel != null)
        {
            if (mode == RisingPriceMode)
                priceLabel.SetFirstCurrency((uint)RisingPrice);
            else
                priceLabel.SetSecondCurrency((uint)GameDataManager.BattleOfferPrice);
        }
        GameLog.Log(string.Format(OpenedFormat,
                                  mode == RisingPriceMode ? RisingPrice : GameDataManager.BattleOfferPrice,
                                  mode == RisingPriceMode ? 0 : 1));
        if (noteText != null)
            noteText.Text = mode == 1 ? string.Format(StageScene.Text(NoteKey), (int)AddedSeconds) : string.Empty;
        GameDataManager data = GameDataManager.Instance;
        if (data != null && data.IsModeOneThreeOrFour() && Hud != null)
            Hud.StopTimer();
        if (tipText != null)
            tipText.Text = LoadingTips.instance == null ? string.Empty : LoadingTips.instance.GetRandomOtherTip();
        ShowRiskedItems();
    }

    void OnDisable()
    {
        SetSuspended(false);
        if (hiddenHudObject != null)
            hiddenHudObject.SetActiveRecursively(true);
        ClearItemRows();
    }

    public void ShowRiskedItems()
    {
        if (itemRowTemplate == null)
            return;
        itemRowTemplate.gameObject.active = false;
        PlayerCharacterController player = StageScene.LocalPlayer;
        List<ItemInfo> items = player == null ? null : player.runRecord.loot;
        if (items == null || items.Count == 0)
        {
            if (itemsCaption != null)
                itemsCaption.gameObject.active = false;
            itemRowTemplate.gameObject.active = false;
            return;
        }
        Vector3 place = itemRowTemplate.transform.localPosition;
        place.z = 0f;
        float step = itemRowTemplate.width + RowGap;
        int count = 0;
        foreach (ItemInfo item in items)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition == null)
            {
                GameLog.LogError(MissingItemError + item.ItemType);
                continue;
            }
            if (!TolvarItemDef.ItemData.IsEquipment(definition.Category))
                continue;
            place.x = step * count;
            place.z = -0.1f;
            var row = (GameObject)Instantiate(itemRowTemplate.gameObject);
            row.active = true;
            row.transform.parent = transform;
            row.transform.localRotation = Quaternion.identity;
            row.transform.localPosition = place;
            var control = row.GetComponent(typeof(UIButton)) as UIButton;
            if (control != null)
                control.Text = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), 1, false);
            GameObject icon = ShopScreen.CreateItemIcon(definition, 1.0f);
            if (icon != null)
            {
                icon.transform.parent = row.transform;
                icon.transform.localPosition = Vector3.forward * -0.1f;
                icon.transform.localRotation = Quaternion.identity;
            }
            itemRows.Add(row);
            count++;
        }
        // Only equipment is lost by giving up: without it there is nothing to warn of.
        hasRiskedItems = count > 0;
        if (itemsCaption != null)
            itemsCaption.gameObject.active = hasRiskedItems;
        float shift = (count - 1) * step / 2.0f;
        foreach (GameObject row in itemRows)
            row.transform.localPosition = row.transform.localPosition - new Vector3(shift, 0f, 0f);
    }

    public void ClearItemRows()
    {
        foreach (GameObject row in itemRows)
            if (row != null)
                Destroy(row);
        itemRows.Clear();
    }

    // A paid continue counts, so the next one in play mode 4 costs more.
    public void OnContinueButton()
    {
        GameLog.Log("Continue pressed");
        int mode = PlayMode;
        int price = RisingPrice;
        if (mode == RisingPriceMode)
        {
            if ((long)GameState.GetCurrency() < price)
            {
                GameLog.LogWarning("Not enough of the first currency to continue: " + price);
                return;
            }
        }
        else if (GameState.GetSecondCurrency() < (uint)GameDataManager.BattleOfferPrice)
        {
            OpenChargePrompt();
            return;
        }
        else
        {
            GameState.AddPlayRecord();
        }
        gameObject.SetActiveRecursively(false);
        PlayerCharacterController player = StageScene.LocalPlayer;
        if (player == null)
            return;
        if (mode == RisingPriceMode)
        {
            player.AddCurrency(-price);
        }
        else
        {
            player.AddSecondCurrency(-GameDataManager.BattleOfferPrice);
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind5);
        }
        if (Hud != null)
            Hud.ContinueCount++;
        GameLog.Log(
            mode == RisingPriceMode
                ? string.Format(PaidFormat, Hud == null ? 0 : Hud.ContinueCount, price, 0, GameState.GetCurrency())
                : string.Format(PaidFormat, Hud == null ? 0 : Hud.ContinueCount, GameDataManager.BattleOfferPrice, 1,
                                GameState.GetSecondCurrency()));
        GameState.SaveGame();
        NetManager net = NetManager.Instance;
        if (StageScene.Offline)
        {
            if (Hud != null)
            {
                if (mode == 1)
                    Hud.AddTime(AddedSeconds);
                else if (mode == 3 || mode == RisingPriceMode)
                    Hud.ResumeTimer();
            }
            player.InitVitals((int)player.maxHp, (int)player.maxMp);
        }
        else if (net != null)
        {
            net.SendRoomValue((uint)player.actorId);
        }
    }

    static void OpenChargePrompt()
    {
        var prefab = Resources.Load(ChargePromptPath, typeof(GameObject)) as GameObject;
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (prefab == null || camera == null)
        {
            GameLog.LogError(MissingPromptError);
            return;
        }
        GameLog.Log(PromptText);
        var prompt = (GameObject)Instantiate(prefab);
        prompt.transform.parent = camera.transform;
        prompt.transform.localRotation = Quaternion.identity;
        prompt.transform.localPosition = Vector3.forward * 1.0f;
    }

    // A release is the button's only when its press came after the screen showed (a press in the
    // very frame it showed began before the player could see it).
    public void TakeOnlyNewPresses(ref POINTER_INFO pointer)
    {
        PointerEventKind kind = pointer.EventKind;
        if (kind == PointerEventKind.Down)
        {
            if (pointer.downTime > shownAt)
                pressesSinceShown.Add(pointer.gestureSerial);
        }
        else if ((kind == PointerEventKind.Click || kind == PointerEventKind.Up) &&
                 !pressesSinceShown.Remove(pointer.gestureSerial))
            pointer.EventKind = PointerEventKind.UpOff;
    }

    public void OnRetryButton() { GameFlowController.ReloadMenuWithCharacter(); }

    public void OnGiveUpButton()
    {
        if (!hasRiskedItems)
        {
            GiveUp(null);
            return;
        }
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 1.0f);
        if (dialog == null)
            return;
        dialog.SetTexts(StageScene.Text(NoticeTitleKey), StageScene.Text(GiveUpWarningKey), StageScene.Text(ConfirmKey),
                        StageScene.Text(CancelKey));
        dialog.onFirstButton = GiveUp;
        dialog.SetModal(true);
    }

    public void GiveUp(ModalDialogController dialog)
    {
        GameLog.Log("Giving up the stage");
        StartCoroutine("GiveUpSequence");
    }

    IEnumerator GiveUpSequence()
    {
        TransformUtil.SetChildrenActive(transform, false);
        var sprite = GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (sprite != null)
            sprite.SetHidden(true);
        NoticeManager notices = NoticeManager.Instance;
        if (notices != null)
            notices.AddNotice(StageScene.Text(GiveUpKey), 1, 2.0f, false);
        yield return new WaitForSeconds(GiveUpWait);
        GameFlowController.LoadLevel(GiveUpPanel(PlayMode));
    }

    // Giving up: home from the tower, the shop's own side from the other modes.
    public static string GiveUpPanel(int mode)
    {
        return mode == 1 ? GameFlowController.MainPanel : ShopScreen.ShopTarget;
    }
}
