using VarurIzorov;

// The boot's installer of the seams the stage and the actors reach the battle screens through: the
// battle HUD a timed stage adds to itself, its continue screen, the scene's model pools, the UI root's labels over the
// actors, the screens the network conversations reach, and the character an application pause
// reaches. Kept across scene loads with the other
// resident managers, so each link looks up the scene's own part when it is called rather than
// holding one that goes with its scene.
public class BattleLinks : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        Install();
    }

    public static void Install()
    {
        if (StageScene.AttachHud == null)
            StageScene.AttachHud = BattleHudController.AttachTo;
        if (StageScene.OfferContinue == null)
            StageScene.OfferContinue = BattleHudController.OfferContinue;
        if (PlayerScene.Fell == null)
            PlayerScene.Fell = StageScene.ReportFall;
        if (StageScene.Pools == null)
            StageScene.Pools = new ScenePools();
        if (ActorScene.MonsterPools == null)
            ActorScene.MonsterPools = new ScenePools();
        if (ActorScene.ItemPools == null)
            ActorScene.ItemPools = new ScenePools();
        if (ActorScene.Hud == null)
            ActorScene.Hud = new RootActorHud();
        StageScene.FindUi = FindStageUi;
        if (NetScene.Screens == null)
            NetScene.Screens = new NetScreensLink();
        if (QuellonManager.findLocalController == null)
            QuellonManager.findLocalController = FindLocalController;
    }

    // The application's pause reaches the battle's own character, none outside a battle.
    static IQuellonPlayerController FindLocalController()
    {
        PlayerCharacterController player = StageScene.LocalPlayer;
        return player == null ? null : player;
    }

    // The stage's part of the UI root the game data finds: a stage loaded behind the loading
    // scene wakes while the loading scene's UI manager still leads, so the first UI camera can be
    // one that is gone.
    static IStageUi FindStageUi()
    {
        UIRootController root = UIRootController.FindForGameData();
        if (root == null)
            return null;
        var stageUi = root.GetComponent(typeof(StageUiRoot)) as StageUiRoot;
        return stageUi != null ? stageUi : root.gameObject.AddComponent(typeof(StageUiRoot)) as StageUiRoot;
    }
}

// The pools of the scene running, made there on first use; a monster is taken from or given back
// to a pool only where the scene has made one.
class ScenePools : IStagePools, IMonsterPools, IItemModelPools
{
    static IStagePools Pools
    {
        get {
            return CharacterModelBuilder.Instance;
        }
    }

    public bool HasItem(uint itemType) { return Pools.HasItem(itemType); }
    public void PreloadItem(uint itemType, int count) { Pools.PreloadItem(itemType, count); }
    public bool HasRace(int race) { return Pools.HasRace(race); }
    public void PreloadRace(int race, int count) { Pools.PreloadRace(race, count); }

    public GameObject Take(int race, Vector3 position, Quaternion rotation)
    {
        IMonsterPools pools = CharacterModelBuilder.Current;
        return pools == null ? null : pools.Take(race, position, rotation);
    }

    public bool GiveBack(int race, GameObject monster)
    {
        IMonsterPools pools = CharacterModelBuilder.Current;
        return pools != null && pools.GiveBack(race, monster);
    }

    public IDropPool ItemPool(TolvarItemDef.ItemType type)
    {
        CharacterModelBuilder builder = CharacterModelBuilder.Current;
        return builder == null ? null : builder.FindItemPool(type);
    }
}

// The actors' labels and gains on the UI root of the scene running; without one they show nothing.
public class RootActorHud : IActorHud
{
    static UIRootController Root
    {
        get {
            return UIRootController.FindForGameData();
        }
    }

    public Transform HudTransform
    {
        get {
            UIRootController root = Root;
            return root == null ? null : root.transform;
        }
    }

    public void ShowDamageNumber(Transform anchor, int amount, Color colour, bool critical, bool second, bool special)
    {
        UIRootController root = Root;
        if (root != null)
            root.ShowDamageNumber(anchor, amount, colour, critical, second, special);
    }

    public void UpdateEnemyGauge(Transform actor)
    {
        UIRootController root = Root;
        if (root != null)
            root.ShowHpBar(actor);
    }

    public void ShowExpGain(Transform anchor, int amount)
    {
        UIRootController root = Root;
        if (root != null)
            root.ShowPopupWhite(anchor, amount);
    }

    public void ShowCurrencyGain(Transform anchor, int amount)
    {
        UIRootController root = Root;
        if (root != null)
            root.ShowPopupYellow(anchor, amount);
    }

    // The label shows the actor's own display name; the name given picks nothing more. Its font is
    // the device's language, which is the one whose glyphs this player has.
    public void AddNameLabel(Transform character, string name)
    {
        UIRootController root = Root;
        if (root != null)
            root.AddNameLabel(character, LanguageManager.GetLanguage());
    }

    public void RemoveNameLabel(Transform character)
    {
        UIRootController root = Root;
        if (root != null)
            root.RemoveNameLabel(character);
    }

    public float QueueNotice(string text, float seconds, bool noDuplicates)
    {
        UIRootController root = Root;
        return root == null ? 0f : root.QueueNotice(text, seconds, noDuplicates);
    }

    // The labels follow their actors each frame and the battle panels keep no view of the
    // character of their own, so a change of the character has nothing to redraw.
    public void RefreshCharacterView() {}

    // The battle camera's start-up: the scene's UI root builds its pools of labels and bars, once.
    public void ResetBattlePanels()
    {
        UIRootController root = Root;
        if (root == null || root == initializedRoot)
            return;
        initializedRoot = root;
        root.Initialize();
    }

    UIRootController initializedRoot;

    public void LaunchTimeBonus(Vector3 from)
    {
        BattleHudController hud = BattleHudController.Instance;
        if (hud != null)
            hud.LaunchTimeBonus(hud.GetBonusPerKill(), from);
    }

    // The flyers the HUD sends are its time bonuses.
    public void OnFlyerArrived()
    {
        BattleHudController hud = BattleHudController.Instance;
        if (hud != null)
            hud.OnTimeBonusArrived();
    }
}
