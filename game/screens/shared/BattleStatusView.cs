using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;

// What the battle-status panel draws on: its score, status and feed labels and the side banner,
// the UI root's timer and HUD groups, the notices, the result screen, the item quests and the
// characters' names and sides. It hands itself to the panel on the same object.
public class BattleStatusView : MonoBehaviour, IBattleStatusView
{
    const string ResultPrefab = "UI/BattleResult";
    const float ResultDistance = 20;
    // The screens are laid out for the menu's UI camera, which sees 640 units from top to bottom.
    const float ScreensHalfHeight = 320;
    const string GainFormat = "[#40FF40]+{0}";

    public SpriteText firstScoreLabel;
    public SpriteText secondScoreLabel;
    public SpriteText statusLabel;
    public SpriteText feedLabel;
    public Renderer sideBanner;
    GameObject resultScreen;

    void Awake()
    {
        var panel = GetComponent(typeof(BattleStatusController)) as BattleStatusController;
        if (panel != null)
            panel.View = this;
    }

    void OnDestroy()
    {
        if (resultScreen != null)
            Destroy(resultScreen);
    }

    // The local character shows the panel while its battle runs.
    public void Show(bool shown)
    {
        gameObject.SetActiveRecursively(shown);
        ShowFeed(shown);
    }

    static void Write(SpriteText label, string text)
    {
        if (label != null)
            label.Text = text;
    }

    public void SetLabels(string firstScore, string secondScore, string statusNumber, string feed)
    {
        Write(firstScoreLabel, firstScore);
        Write(secondScoreLabel, secondScore);
        Write(statusLabel, statusNumber);
        Write(feedLabel, feed);
    }

    public void SetBannerOffset(float offset)
    {
        if (sideBanner != null)
            sideBanner.material.mainTextureOffset = new Vector2(offset, 0);
    }

    public void ShowTimer()
    {
        IBattleRoot root = FlowLinks.BattleRoot;
        if (root != null && root.TimerLabel != null)
            root.TimerLabel.gameObject.SetActiveRecursively(true);
    }

    public void SetTimer(string text)
    {
        IBattleRoot root = FlowLinks.BattleRoot;
        if (root != null)
            Write(root.TimerLabel, text);
    }

    public void AddNotice(string text, int kind, float seconds)
    {
        NoticeManager.Instance.AddNotice(text, kind, seconds, false);
    }

    public void ShowGain(uint actorId, uint points)
    {
        IBattleRoot root = FlowLinks.BattleRoot;
        Transform over = FlowLinks.Characters == null ? null : FlowLinks.Characters.Find(actorId);
        if (root != null && over != null)
            root.ShowGainText(over, string.Format(GainFormat, points));
    }

    public void HideHudGroup(int group)
    {
        IBattleRoot root = FlowLinks.BattleRoot;
        GameObject hud = root == null ? null : root.HudGroup(group);
        if (hud != null)
            hud.SetActiveRecursively(false);
    }

    GameObject ResultScreen()
    {
        if (resultScreen != null)
            return resultScreen;
        var prefab = Resources.Load(ResultPrefab, typeof(GameObject)) as GameObject;
        Camera camera = KitUIManagerLink.FirstUICamera;
        resultScreen = prefab == null ? null : Instantiate(prefab) as GameObject;
        if (resultScreen != null && camera != null)
            PlaceBefore(resultScreen.transform, camera);
        return resultScreen;
    }

    // A stage's UI camera sees fewer units than the menu's: the screen is drawn smaller to stay whole.
    public static void PlaceBefore(Transform screen, Camera camera)
    {
        screen.parent = camera.transform;
        screen.localPosition = Vector3.forward * ResultDistance;
        screen.localRotation = Quaternion.identity;
        if (camera.orthographic)
            screen.localScale = Vector3.one * (camera.orthographicSize / ScreensHalfHeight);
    }

    public void ShowResultScreen(bool show)
    {
        GameObject screen = ResultScreen();
        if (screen != null)
            screen.SetActiveRecursively(show);
        ShowFeed(!show);
    }

    // The feed tells the battle as it goes; over the result screen it would be drawn across its
    // captions.
    void ShowFeed(bool shown)
    {
        if (feedLabel != null)
            feedLabel.gameObject.SetActiveRecursively(shown);
    }

    // The result screen takes the side and the result by message, which reaches only an active
    // object, and shows itself.
    public void OpenResultScreen(bool firstTeam, BattleResult result)
    {
        GameObject screen = ResultScreen();
        if (screen == null)
            return;
        screen.SetActiveRecursively(true);
        ShowFeed(false);
        screen.SendMessage("SetFirstTeam", firstTeam, SendMessageOptions.DontRequireReceiver);
        screen.SendMessage("Open", result, SendMessageOptions.DontRequireReceiver);
    }

    public void EndBattleControl()
    {
        if (FlowLinks.Characters != null)
            FlowLinks.Characters.EndBattleControl();
    }

    // A won team battle is reported to the kind-3 quests, the outcome kind 3 to the kind-2 ones.
    public void AdvanceQuest(bool won)
    {
        ItemQuestTracker.UpdateProgress(won ? (ItemQuestCondition)ItemQuestTracker.conditionKind3
                                            : ItemQuestTracker.conditionKind2);
    }

    public string ActorName(uint actorId)
    {
        return FlowLinks.Characters == null ? null : FlowLinks.Characters.NameOf(actorId);
    }

    public int ActorSide(uint actorId)
    {
        return FlowLinks.Characters == null ? 0 : FlowLinks.Characters.SideOf(actorId);
    }
}
