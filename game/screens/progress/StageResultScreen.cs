using System;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The stage result's component on the result panel: told the outcome before the panel shows.
public interface IStageResult
{
    bool IsVictory { set; }
}

// The summary at the end of an offline stage, part of the stage's HUD and inactive until the stage
// ends. Its activation settles the stage at once: the gold bonus of play mode 3, the gained items
// into the inventory, the best star rating and the unlock of the next stage, then the save; its
// continue button only asks for a review once and returns to the stage panel. It reads the local
// player's run record and writes the save only through GameState.
public class StageResultScreen : MonoBehaviour, IStageResult
{
    // The screen's own prefab, for the stage that places it in its HUD.
    public const string PrefabPath = "UI/StageResult";
    public const string SlotPrefabPath = "UI/ItemSlot";
    // Loaded once from the resources and kept for the process.
    public static GameObject slotPrefab;
    // The star strip's four frames side by side: three stars first, none last.
    public const float StarFrame = 0.3333f;
    const string ReviewAddress = "https://apps.apple.com/app/morvask/id0000000000?action=write-review";
    const string TimeFormat = "{0}:{1:00}";
    const float SlotGap = 10.0f;
    const float SlotDepth = -0.15f;
    public const string ShownFormat = "The stage result shows: {0} stars, {1} experience, {2} gold";

    public UIButton continueButton;
    public SpriteText levelUpText;
    public Component hiddenA;
    public SpriteText timeText;
    public Component hiddenB;
    public Component hiddenC;
    public SpriteText subtitleText;
    public SpriteText titleText;
    public Component starSprite;
    public SpriteText timeCaption;
    public SpriteText goldCaption;
    public SpriteText goldText;
    public Transform itemSlotParent;
    public SpriteText expCaption;
    public SpriteText expText;
    public bool isVictory;
    [NonSerialized]
    public bool reviewPromptShown;

    bool recorded;

    public bool IsVictory
    {
        get {
            return isVictory;
        }
        set {
            isVictory = value;
        }
    }

    void Awake()
    {
        gameObject.SetActiveRecursively(false);
        Write(levelUpText, "player_level_up");
        if (continueButton != null)
            continueButton.Text = GameState.GetText("result_next");
        Write(timeCaption, "result_time");
        Write(goldCaption, "result_gold");
        Write(expCaption, "result_exp");
    }

    static void Write(SpriteText text, string key)
    {
        if (text != null)
            text.Text = GameState.GetText(key);
    }

    static void Hide(Component part)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(false);
    }

    void OnEnable()
    {
        GameDataManager data = GameDataManager.Instance;
        // Shown again (under a dialog that came and went), the result stands as it is: it is
        // counted, logged and saved once.
        if (data == null || recorded)
            return;
        data.PlaySuspended = true;
        PlayerCharacterController player = LocalPlayer();
        if (player == null)
        {
            GameLog.LogError("The stage result has no local player to read");
            return;
        }
        player.ReleaseJoystick();
        StageRunRecord run = player.runRecord;
        int mode = data.PlayMode;
        bool bonusMode = mode == 3;
        int stage = data.StageNumber;

        if (mode == 0 || bonusMode)
        {
            if (titleText != null)
                titleText.Text = string.Format(GameState.GetText("stage_title") + " {0}", stage);
            if (subtitleText != null)
                subtitleText.Text = GameState.GetText("battle_stage_clear") + " ";
        }
        else if (titleText != null)
            titleText.Text = GameState.GetText(isVictory ? "result_victory" : "result_defeat");
        if (run.loot.Count > 0)
            GameState.SetItemNotice(true);
        Hide(hiddenA);
        Hide(hiddenB);
        Hide(hiddenC);

        if (timeText != null)
            timeText.Text = ClearTime(run.elapsed);
        int gold = run.currencyGained;
        if (bonusMode)
        {
            uint bonus = GoldBonus(gold);
            GameState.ChangeCurrency(CurrencyKind.First, bonus);
            GameState.ShowBalances();
            SetText(goldText, gold + " + " + bonus);
        }
        else
            SetText(goldText, gold.ToString());
        // The run record marks a level-up that brought a skill notice; it keeps no other level-up.
        if (levelUpText != null)
            levelUpText.gameObject.SetActiveRecursively(run.skillNoticePending);

        SetText(expText, run.expGained.ToString());

        int stars = isVictory ? Stars(run.damageTaken, player.maxHp) : 0;
        ShowStars(stars);
        recorded = true;
        GameLog.Log(string.Format(ShownFormat, stars, run.expGained, gold));
        if (bonusMode)
            run.loot.Add(new ItemInfo { ItemType = RewardItem(stage), Count = 1 });
        if (!ShowGainedItems(run.loot))
            return;

        RXSaveData_v1.PerStageInfo record = GameState.GetStageEntry((uint)stage);
        if (bonusMode)
            record.BestGradeMode3 = (Kind151)Math.Max((int)record.BestGradeMode3, stars);
        else if (mode == 0)
            record.BestGrade = (Kind151)Math.Max((int)record.BestGrade, stars);
        // A lost stage opens nothing.
        if (isVictory && stage == GameState.GetUnlockedStage())
            GameState.SetUnlockedStage((uint)stage + 1);
        GameState.SaveGame();
    }

    public static PlayerCharacterController LocalPlayer()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        return local == null ? null
                             : local.GetComponent(typeof(PlayerCharacterController)) as PlayerCharacterController;
    }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    public static string ClearTime(float elapsed)
    {
        uint seconds = elapsed > 0 ? (uint)elapsed : 0;
        uint minutes = seconds / 60;
        return string.Format(TimeFormat, minutes, seconds - 60 * minutes);
    }

    // Rounded half up.
    public static uint GoldBonus(int gold)
    {
        float bonus = 0.2f * gold + 0.5f;
        return bonus > 0 ? (uint)bonus : 0;
    }

    // Damage taken against the character's whole health.
    public static int Stars(int damageTaken, float maxHitPoints)
    {
        float ratio = damageTaken / maxHitPoints;
        if (ratio < 2.0f)
            return 3;
        return ratio < 3.2f ? 2 : 1;
    }

    public static uint RewardItem(int stage)
    {
        if (stage < 15)
            return 900020;
        return stage < 30 ? 900021u : 900022u;
    }

    public void ShowStars(int stars)
    {
        Renderer strip = starSprite == null ? null : starSprite.renderer;
        if (strip != null)
            strip.material.SetTextureOffset(StandaloneQuad.MainTextureProperty,
                                            new Vector2(StarFrame * (3 - stars), 0.0f));
    }

    // False when an item has no definition: the rest of the pass is not done.
    bool ShowGainedItems(List<ItemInfo> items)
    {
        if (items.Count == 0)
            return true;
        if (slotPrefab == null)
            slotPrefab = Resources.Load(SlotPrefabPath, typeof(GameObject)) as GameObject;
        int k = 0;
        foreach (ItemInfo item in items)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition == null)
            {
                GameLog.LogError(
                    string.Format("Gained item {0} has no definition", (TolvarItemDef.ItemType)item.ItemType));
                return false;
            }
            ShowSlot(k++, definition, item.Count);
            GameState.AddItem(item, true);
        }
        return true;
    }

    void ShowSlot(int k, TolvarItemDef.ItemData definition, uint count)
    {
        var slot = slotPrefab == null ? null : Instantiate(slotPrefab) as GameObject;
        var control = slot == null ? null : slot.GetComponent(typeof(UIButton)) as UIButton;
        if (control == null)
        {
            GameLog.LogError("The gained-item slot cannot be made from " + SlotPrefabPath);
            if (slot != null)
                Destroy(slot);
            return;
        }
        PlaceIn(slot.transform, itemSlotParent, new Vector3(k * (control.width + SlotGap), 0.0f, SlotDepth));
        control.Text = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), count, false);
        GameObject icon = ShopScreen.CreateItemIcon(definition, 1.0f);
        if (icon != null)
            PlaceIn(icon.transform, slot.transform, Vector3.forward * -0.1f);
    }

    // Made at their own scale, they keep it in the screen's space however the screen is scaled.
    static void PlaceIn(Transform part, Transform parent, Vector3 at)
    {
        Vector3 scale = part.localScale;
        part.parent = parent;
        part.localPosition = at;
        part.localRotation = Quaternion.identity;
        part.localScale = scale;
    }

    public void OnContinueButton()
    {
        GameDataManager data = GameDataManager.Instance;
        int stage = data == null ? 0 : data.StageNumber;
        if (!GameState.GetSaveFlag() && !reviewPromptShown && (stage == 2 || stage == 5))
        {
            reviewPromptShown = true;
            ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
            if (dialog == null)
                return;
            dialog.titleControl.Text = GameState.GetText("dlg_notice");
            dialog.messageText.Text = GameState.GetText("unused_review");
            dialog.firstButton.Text = GameState.GetText("btn_ok");
            dialog.secondButton.Text = GameState.GetText("ui_input_cancel");
            dialog.onFirstButton = OnReviewAccepted;
            dialog.SetModal(true);
            return;
        }
        GameFlowController.LoadLevel(HomeScreen.StagePanel);
    }

    public void OnReviewAccepted(ModalDialogController dialog)
    {
        Application.OpenURL(ReviewAddress);
        GameState.SetSaveFlag(true);
        GameState.SaveGame();
    }
}
