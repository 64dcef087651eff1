using System;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The tower's entrance: the period's tower ranking six entries a page with the player's own rank
// and score, the time to the reset, the reward table and the tower keys held. Entering spends a
// key and starts the tower stage; without a key it offers the key purchase, which the game server
// pays from the second currency. Answers come through the callbacks handed to the network layer.
public class TowerScreen : MonoBehaviour
{
    public const uint TowerRanking = 0;
    public const string RewardPopupPath = "UI/RankRewardPopup";
    public const string KeyDialogPath = "UI/BuyTowerKeyDialog";
    // The third-currency reward of each of the eight rank tiers.
    public static readonly uint[] RewardAmounts = { 100, 60, 40, 30, 20, 10, 5, 2 };
    static readonly string[] EnglishTiers = { "1st",         "2nd",         "3rd",     "4th - 10th",
                                              "11th - 30th", "31st - 50th", "Top 10%", "Top 30%" };
    static readonly string[] OtherTiers = { "1 {0}", "2 {0}", "3 {0}", "4 - 10", "11 - 30", "31 - 50", "10%", "30%" };
    const string KeyPrefix = "x ";
    const string OwnScoreSeparator = " / ";
    const float NoticeSeconds = 2.0f;
    const string EnterFormat = "The tower is entered at floor {0} past a best score of {1}, {2} keys left";
    const string PageFormat = "The tower ranking shows page {0} of {1}: {2} of {3} entries, own rank {4}";

    public static GameObject rewardPopupPrefab;
    public static GameObject keyDialogPrefab;

    public SpriteText titleText;
    public SpriteText resetTimeText;
    public UIButton enterButton;
    public SpriteText ownRankText;
    public SpriteText captionText1;
    public SpriteText captionText2;
    public SpriteText captionText3;
    public SpriteText captionText4;
    public SpriteText keyCountText;
    public SpriteText pageText;
    public SpriteText captionText5;
    public SpriteText captionText6;
    public SpriteText rawScoreCaptionText;
    public SpriteText[] rankColumn = new SpriteText[0];
    public SpriteText[] nameColumn = new SpriteText[0];
    public SpriteText[] scoreColumn = new SpriteText[0];
    public SpriteText[] rawScoreColumn = new SpriteText[0];
    public SpriteText rewardTitleText;
    public SpriteText[] rewardRows = new SpriteText[0];
    public GameObject waitingIndicator;
    [NonSerialized]
    public List<RankEntry> pageEntries = new List<RankEntry>();
    [NonSerialized]
    public Dictionary<int, RankRangeAns> pageCache = new Dictionary<int, RankRangeAns>();
    [NonSerialized]
    public int page = 1;
    public int rowsPerPage = 6;
    public int maxEntries = 102;
    [NonSerialized]
    public int totalEntries;
    [NonSerialized]
    public bool entering;

    // A page asked for while the screen hides leaves no waiting indicator behind.
    void OnDisable() { ResetWaiting(); }

    public void ResetWaiting() { SetWaiting(false); }

    // Home's figure would stand behind the ranking, its blades over the panel's edge; a panel the
    // menu's buttons open over the tower (the bag) stands it back on its stand as it closes.
    void OnPanelRefresh() { GameFlowController.HideCharacter(null); }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        GameFlowController flow = GameFlowController.Instance;
        OnPanelRefresh();
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(true);
            flow.SetFourthButtonVisible(true);
        }
        if (enterButton != null)
            enterButton.Text = GameState.GetText("tower_enter");
        RankTable.Caption(captionText1, "info_tower");
        RankTable.Caption(captionText2, "rank_label");
        RankTable.Caption(captionText3, "rank_name");
        RankTable.Caption(captionText4, "rank_floor");
        RankTable.Caption(titleText, "tower_title");
        RankTable.Caption(captionText5, "tower_keys");
        RankTable.Caption(captionText6, "rank_week");
        RankTable.Caption(rawScoreCaptionText, "rank_score");
        RankTable.Write(ownRankText, GameState.GetText("rank_my_rank") + " -");
        ShowResetTime(0);
        ShowKeyCount();
        pageEntries.Clear();
        page = 1;
        RankTable.Write(pageText, "");
        RankTable.ClearRows(0, rowsPerPage, rankColumn, nameColumn, scoreColumn, rawScoreColumn);
        if (flow != null)
        {
            flow.RefreshCurrency();
            flow.SetCurrencyLabelsVisible(true);
        }
        // The table pays by the week's rank, not by a floor.
        RankTable.Caption(rewardTitleText, "rank_reward_title");
        FillRewardTable();
        // Back from a floor the server may be gone: the ranking then waits for no answer.
        SetWaiting(RankTable.RequestPage(TowerRanking, page, rowsPerPage, true, OnRankPage));
    }

    // The time until the week's ranking ends, said to be that.
    void ShowResetTime(uint seconds)
    {
        RankTable.Write(resetTimeText, GameState.GetText("tower_time_left") + " " + RankTable.ResetTime(seconds));
    }

    public void SetWaiting(bool waiting) { RankTable.ShowWaiting(waitingIndicator, waiting); }

    public void ShowKeyCount() { RankTable.Write(keyCountText, KeyPrefix + GameState.GetTowerKeys()); }

    // A floor score packs the floor in its thousands.
    static uint Floors(ulong score) { return (uint)(score / 1000); }

    public void OnRankPage(RankRangeAns answer)
    {
        if (!gameObject.active)
            return;
        bool fresh = RankTable.TakePage(answer, page, pageCache, pageEntries, maxEntries, out totalEntries);
        if (answer.HasOwn && answer.Own != null)
        {
            uint floors = Floors(answer.Own.Score);
            RankTable.Write(ownRankText,
                            GameState.GetText("rank_my_rank") + " " + answer.Own.Rank + OwnScoreSeparator + floors);
            if (answer.Own.Rank > 0)
                GameState.UpdateTowerRecords(floors, (uint)(answer.Own.Score & uint.MaxValue));
        }
        FillRankPage();
        GameLog.Log(string.Format(PageFormat, page, Math.Max(1, RankTable.PageCount(totalEntries, rowsPerPage)),
                                  pageEntries.Count, totalEntries,
                                  answer.HasOwn && answer.Own != null ? answer.Own.Rank.ToString() : "-"));
        // A page shown again from the cache pays no reward a second time.
        if (fresh && answer.HasSummary && answer.Summary != null)
        {
            ShowRankReward(answer.Summary.Value1, answer.Summary.Value2, answer.Summary.Value3);
            GameState.ClearTowerRecord();
        }
        GameState.SaveGame();
        ShowResetTime(answer.SecondsLeft);
        SetWaiting(false);
    }

    public void FillRankPage()
    {
        RankTable.ShowPage(pageText, page, totalEntries, rowsPerPage, pageEntries, rankColumn, nameColumn, scoreColumn,
                           entry => Floors(entry.Score).ToString(), rawScoreColumn, entry => entry.Score.ToString());
    }

    public void OnPrevPage() { TurnPage(-1); }

    public void OnNextPage() { TurnPage(1); }

    void TurnPage(int delta)
    {
        if (RankTable.Turn(ref page, delta, totalEntries, rowsPerPage, pageCache, TowerRanking, OnRankPage, null))
            SetWaiting(true);
    }

    public void FillRewardTable()
    {
        RankTable.FillRewards(rewardRows, RewardAmounts, EnglishTiers, OtherTiers,
                              (label, amount) => label.SetThirdCurrency(amount));
    }

    public void ShowRankReward(uint rank, uint third, uint second)
    {
        RankTable.ShowReward(ref rewardPopupPrefab, RewardPopupPath, true, rank, third, second);
    }

    public void OnEnter()
    {
        uint keys = GameState.GetTowerKeys();
        if (keys == 0)
        {
            OpenKeyDialog();
            return;
        }
        GameState.SetTowerKeys(keys - 1);
        GameState.SaveGame();
        entering = true;
        NetManager net = NetManager.Instance;
        if (net != null)
            net.LocalPlay = true;
        GameDataManager data = GameDataManager.Instance;
        data.BattleEntryFlag = false;
        data.PlayMode = 1;
        StatInfo stats = GameState.GetStatBlock();
        stats.TowerEntryCount = stats.TowerEntryCount + 1;
        GameState.MarkDirty();
        CharacterSave character = GameState.GetCurrentCharacter();
        GameLog.Log(string.Format(EnterFormat, 1 + character.BestRecordA, character.BestRecordB, keys - 1));
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.EnterStage(false);
    }

    void OpenKeyDialog()
    {
        if (keyDialogPrefab == null)
            keyDialogPrefab = Resources.Load(KeyDialogPath, typeof(GameObject)) as GameObject;
        var copy = keyDialogPrefab == null ? null : Object.Instantiate(keyDialogPrefab) as GameObject;
        var dialog = copy == null ? null : copy.GetComponent(typeof(BuyTowerKeyDialog)) as BuyTowerKeyDialog;
        if (dialog == null)
        {
            GameLog.LogError("The tower key dialog cannot be made from " + KeyDialogPath);
            return;
        }
        copy.transform.parent = transform;
        copy.transform.localPosition = new Vector3(0, 0, -1);
        copy.transform.localRotation = Quaternion.identity;
        dialog.OnConfirm = shown => OnBuyKey();
        dialog.SetShown(true);
        GameLog.Log("The tower key dialog opens");
    }

    public void OnBuyKey()
    {
        uint price = (uint)GameDataManager.TowerKeyPrice;
        if (GameState.GetSecondCurrency() < price)
        {
            ShopScreen.ShowNotEnoughCurrency(1);
            return;
        }
        ServerSession session = ServerSession.Instance;
        if (session == null || !session.RequestBuyTowerKey(price, OnBuyKeyAnswer))
        {
            ShopScreen.ShowConnectionNotice();
            return;
        }
        UIPrefabFactory.Instance.CreatePanel(true);
    }

    // Null when the connection went before the answer: no key is counted as bought.
    public void OnBuyKeyAnswer(BuyTowerKeyAns answer)
    {
        UIPrefabFactory.Instance.CreatePanel(false);
        if (answer == null)
        {
            ShopScreen.ShowConnectionNotice();
            return;
        }
        if (answer.Result != BuyTowerKeyResult.Value1)
        {
            ShowBuyKeyError(answer.Result);
            return;
        }
        if (!AccountAnswers.ApplyTowerKey(answer, (uint)GameDataManager.TowerKeyPrice))
            return;
        ShowKeyCount();
        TimedNotice notice = TimedNotice.Instance;
        if (notice != null)
            notice.Show(string.Format(GameState.GetText("ui_notice_received"), GameState.GetText("tower_keys")),
                        NoticeSeconds);
        GameLog.Log("Tower keys bought: " + GameState.GetTowerKeys());
    }

    public void ShowBuyKeyError(BuyTowerKeyResult result)
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
        if (dialog == null)
            return;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.firstButton.Text = GameState.GetText("btn_ok");
        dialog.titleControl.Text = GameState.GetText("dlg_notice");
        dialog.messageText.Text = GameState.GetEnumText(result);
        dialog.SetModal(true);
    }

    // The panel's closing runs both steps.
    void OnPanelClosing()
    {
        CloseScreen();
        DisconnectUnlessEntering();
    }

    public void CloseScreen()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (!gameObject.active || flow == null)
            return;
        flow.SetCurrencyLabelsVisible(false);
        flow.SetFourthButtonVisible(false);
    }

    public void DisconnectUnlessEntering()
    {
        if (entering)
            return;
        GameLog.Log("The tower screen closes the server connection");
        NetManager net = NetManager.Instance;
        if (net != null)
            net.Disconnect();
    }
}
