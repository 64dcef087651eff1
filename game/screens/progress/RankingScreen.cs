using System;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The lobby of online play: the current period's online ranking five entries a page with each
// entry's record from a second request, the player's own row, the time to the ranking's reset,
// the reward table and the count of play-mode-2 rooms; its enter button asks the server for a
// room and, when none can be had, offers to open one. Answers reach it through the callbacks it
// hands the network manager; a reward summary in an answer is paid by the reward popup.
public class RankingScreen : MonoBehaviour
{
    public const uint OnlineRanking = 1;
    public const uint OnlineRecords = 2;
    public const string RewardPopupPath = "UI/RankRewardPopup";
    public const string PageReadLine = "Ranking page {0} read: {1} of {2} entries, {3} s to the reset";
    public const string RecordsReadLine = "Ranking records of page {0} read: {1} entries";
    // The second-currency reward of each of the nine rank tiers.
    // Every room's match is fought on story stage 1.
    public const int RoomStage = 301;
    public static readonly uint[] RewardAmounts = { 100, 60, 40, 30, 20, 10, 5, 2, 1 };
    static readonly string[] EnglishTiers = { "1st",     "2nd",     "3rd",     "{0} 4 - 10",   "{0} 11 - 50",
                                              "Top 10%", "Top 30%", "Top 50%", "Everyone else" };
    static readonly string[] OtherTiers = { "1 {0}", "2 {0}", "3 {0}", "{0} 4 - 10", "{0} 11 - 50",
                                            "10%",   "30%",   "50%",   "-" };
    const string ScorePlaceholder = "-";
    const string RecordPlaceholder = "- / -";

    static RankingScreen instance;
    public static GameObject rewardPopupPrefab;

    public SpriteText titleText;
    public SpriteText captionText1;
    public SpriteText statusText;
    public SpriteText resetTimeText;
    public UIButton enterButton;
    public SpriteText captionText2;
    public SpriteText captionText3;
    public SpriteText captionText4;
    public SpriteText ownRowCaption1;
    public SpriteText ownRowCaption2;
    public SpriteText ownRowCaption3;
    public SpriteText ownNameText;
    public SpriteText ownLevelText;
    public SpriteText ownRankText;
    public SpriteText ownScoreText;
    public SpriteText ownRecordText;
    public SpriteText pageText;
    public SpriteText captionText5;
    public SpriteText captionText6;
    public SpriteText columnCaption1;
    public SpriteText columnCaption2;
    public SpriteText columnCaption3;
    public SpriteText columnCaption4;
    public SpriteText[] rankColumn = new SpriteText[0];
    public SpriteText[] nameColumn = new SpriteText[0];
    public SpriteText[] scoreColumn = new SpriteText[0];
    public SpriteText[] recordColumn = new SpriteText[0];
    public SpriteText rewardTitleText;
    public SpriteText[] rewardRows = new SpriteText[0];
    public UIScrollingList itemList;
    public GameObject waitingIndicator;
    [NonSerialized]
    public List<RankEntry> pageEntries = new List<RankEntry>();
    [NonSerialized]
    public Dictionary<int, RankRangeAns> pageCache = new Dictionary<int, RankRangeAns>();
    [NonSerialized]
    public Dictionary<int, RankListAns> recordCache = new Dictionary<int, RankListAns>();
    public Component hiddenObject;
    public int page = 1;
    public int rowsPerPage = 5;
    public int maxEntries = 100;
    [NonSerialized]
    public int totalEntries;
    public bool KeepConnection;
    public int RoomSettingA = 3;
    public uint RoomSettingB = 500;
    public int RoomSettingC = 6;
    // The player's own entry as the server named it: its record is found by that name.
    [NonSerialized]
    public string ownEntryName;

    public static RankingScreen Instance
    {
        get {
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        SetWaiting(false);
    }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        RankTable.Caption(titleText, "btn_play_online");
        RankTable.Caption(captionText1, "info_ranking");
        RankTable.Caption(captionText5, "rank_week");
        RankTable.Caption(captionText6, "rank_period");
        if (enterButton != null)
            enterButton.Text = GameState.GetText("stage_start");
        RankTable.Caption(columnCaption1, "rank_label");
        RankTable.Caption(columnCaption2, "rank_name");
        RankTable.Caption(columnCaption3, "label_score");
        RankTable.Caption(columnCaption4, "rank_score");
        RankTable.Caption(captionText2, "rank_my_rank");
        RankTable.Caption(captionText3, "label_level");
        RankTable.Caption(captionText4, "rank_reward_title");
        RankTable.Caption(ownRowCaption1, "rank_label");
        RankTable.Caption(ownRowCaption2, "label_score");
        RankTable.Caption(ownRowCaption3, "rank_score");
        RankTable.Write(statusText, "");
        RankTable.Write(resetTimeText, RankTable.ResetTime(0));
        RankTable.Write(ownNameText, GameState.GetName());
        RankTable.Write(ownLevelText, GameState.GetLevel().ToString());
        RankTable.Caption(ownRankText, "rank_my_rank");
        RankTable.Write(ownScoreText, ScorePlaceholder);
        RankTable.Write(ownRecordText, RecordPlaceholder);
        GameFlowController flow = GameFlowController.Instance;
        GameFlowController.HideCharacter(null);
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(true);
            flow.SetFourthButtonVisible(true);
        }
        if (itemList != null)
            itemList.RemoveAll(true);
        KeepConnection = false;
        pageEntries.Clear();
        page = 1;
        RankTable.Write(pageText, "");
        RankTable.ClearRows(0, rowsPerPage, rankColumn, nameColumn, scoreColumn, recordColumn);
        if (flow != null)
        {
            flow.RefreshCurrency();
            flow.SetCurrencyLabelsVisible(true);
        }
        RankTable.Caption(rewardTitleText, "rank_reward_title");
        FillRewardTable();
        NetManager net = NetManager.Instance;
        if (net != null)
        {
            net.RequestRankRange(OnlineRanking, 1, (uint)rowsPerPage, true, OnRankPage);
            net.RequestRoomList(RoomMode.Value2, OnRoomList);
        }
        SetWaiting(true);
        if (hiddenObject != null)
            hiddenObject.gameObject.SetActiveRecursively(false);
    }

    public void SetWaiting(bool waiting) { RankTable.ShowWaiting(waitingIndicator, waiting); }

    public void OnRankPage(RankRangeAns answer)
    {
        if (!gameObject.active)
            return;
        bool fresh = RankTable.TakePage(answer, page, pageCache, pageEntries, maxEntries, out totalEntries);
        GameLog.Log(string.Format(PageReadLine, page, pageEntries.Count, totalEntries, answer.SecondsLeft));
        if (answer.HasOwn && answer.Own != null)
        {
            RankTable.Write(ownRankText, answer.Own.Rank.ToString());
            RankTable.Write(ownScoreText, answer.Own.Score.ToString());
            ownEntryName = answer.Own.Name;
        }
        FillRankPage();
        // A page shown again from the cache pays no reward a second time.
        if (fresh && answer.HasSummary && answer.Summary != null)
            ShowRankReward(answer.Summary.Value1, answer.Summary.Value2, answer.Summary.Value3);
        RankTable.Write(resetTimeText, RankTable.ResetTime(answer.SecondsLeft));
        NetManager net = NetManager.Instance;
        if (net != null)
            net.RequestRankList(OnlineRecords, answer.Entries, answer.HasOwn ? answer.Own : null, OnRecordList);
    }

    public void FillRankPage()
    {
        RankTable.ShowPage(pageText, page, totalEntries, rowsPerPage, pageEntries, rankColumn, nameColumn, scoreColumn,
                           entry => entry.Score.ToString(), recordColumn, entry => "");
    }

    public void OnRecordList(RankListAns answer)
    {
        if (!gameObject.active)
            return;
        if (!recordCache.ContainsKey(page))
            recordCache[page] = answer;
        foreach (RankEntry entry in answer.Entries)
        {
            if (ownEntryName != null && entry.Name == ownEntryName)
                RankTable.Write(ownRecordText, RankEntryName.Record(entry));
            int row = pageEntries.FindIndex(e => e.Name == entry.Name);
            if (row >= 0 && row < recordColumn.Length)
                RankTable.Write(recordColumn[row], RankEntryName.Record(entry));
        }
        GameLog.Log(string.Format(RecordsReadLine, page, answer.Entries.Count));
        SetWaiting(false);
    }

    public void OnPrevPage() { TurnPage(-1); }

    public void OnNextPage() { TurnPage(1); }

    void TurnPage(int delta)
    {
        if (RankTable.Turn(ref page, delta, totalEntries, rowsPerPage, pageCache, OnlineRanking, OnRankPage,
                           ShowCachedRecords))
            SetWaiting(true);
    }

    // A page shown again whose records have not come yet shows without them until they do.
    void ShowCachedRecords()
    {
        RankListAns records;
        if (recordCache.TryGetValue(page, out records))
            OnRecordList(records);
    }

    public void OnRoomList(RoomListAns answer)
    {
        if (!gameObject.active)
            return;
        RankTable.Write(statusText, answer.Field3 + GameState.GetText("room_players"));
    }

    public void ShowRankReward(uint rank, uint third, uint second)
    {
        RankTable.ShowReward(ref rewardPopupPrefab, RewardPopupPath, false, rank, third, second);
    }

    public void FillRewardTable()
    {
        RankTable.FillRewards(rewardRows, RewardAmounts, EnglishTiers, OtherTiers,
                              (label, amount) => label.SetSecondCurrency(amount));
    }

    public void OnEnterRoom()
    {
        NetManager net = NetManager.Instance;
        GameDataManager data = GameDataManager.Instance;
        if (net != null)
            net.LocalPlay = false;
        data.BattleEntryFlag = true;
        data.PlayMode = 2;
        data.StageId = RoomStage;
        KeepConnection = true;
        if (net != null)
            net.SendEnterRoom(0, true, (RoomMode)data.PlayMode, (uint)RoomSettingC, (uint)RoomSettingA, RoomSettingB);
    }

    public void ShowRetryDialog()
    {
        GameLog.Log("No open room: the lobby offers a new one");
        Camera camera = KitUIManagerLink.FirstUICamera;
        ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = GameState.GetText("dlg_notice");
        dialog.messageText.Text = GameState.GetText("lobby_ask_new_room");
        dialog.firstButton.Text = GameState.GetText("btn_ok");
        dialog.secondButton.Text = GameState.GetText("ui_input_cancel");
        dialog.onFirstButton = OnRetryConfirmed;
        dialog.SetModal(true);
    }

    public void OnRetryConfirmed(ModalDialogController dialog)
    {
        NetManager net = NetManager.Instance;
        GameDataManager data = GameDataManager.Instance;
        if (net != null && data != null)
            net.SendEnterRoom(0, false, (RoomMode)data.PlayMode, (uint)RoomSettingC, (uint)RoomSettingA, RoomSettingB);
    }

    public void SetKeepConnection() { KeepConnection = true; }

    // The panel's closing runs both steps.
    void OnPanelClosing()
    {
        CloseScreen();
        DisconnectUnlessKept();
    }

    public void CloseScreen()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (gameObject.active && flow != null)
            flow.SetCurrencyLabelsVisible(false);
    }

    public void DisconnectUnlessKept()
    {
        if (KeepConnection)
            return;
        GameLog.Log("The ranking screen closes the server connection");
        NetManager net = NetManager.Instance;
        if (net != null)
            net.Disconnect();
    }
}
