using System;
using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;

// Prepares a battle scene as it loads: picks the stage variant the game data asks for, sets the
// frame rate, fog and camera, warms the pools with what the waves will need and places the player,
// or in a network battle leaves the start to the network manager.
public class BattleSceneSetup : MonoBehaviour
{
    public const string StageRootName = "StageRoot";
    public const string PlayerSpawnName = "PlayerSpawn";
    public const string StartFormat = "The battle of stage {0} starts";
    public const string NoCharacterFormat = "The battle of stage {0} starts without the player's character";
    public const string BattlePanelPath = "UI/BattleStatus";
    const float BattlePanelDistance = 10;
    const uint FirstStageItem = 900001, SecondStageItem = 900002;

    public CameraFollow cameraRig;
    public StageWaveController activeStage;
    public Transform stageRoot;

    public static BattleSceneSetup Instance;

    static int QualityOption
    {
        get {
            QualityManager quality = QualityManager.Instance;
            return quality == null ? 0 : quality.Level;
        }
    }

    void Awake()
    {
        Instance = this;
        if (DataLinks.CheckShownBattle == null)
            DataLinks.CheckShownBattle = WonStageCheck.Check;
        StageSceneLoader.ReleaseLoadingScene();
        activeStage = SelectStageVariant();
        SetupCamera();
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.PlaySuspended = false;
        PreloadStageObjects();
        PreloadMonsters();
        RenderSettings.fog = true;
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        if (local != null)
            local.localScale = Vector3.one;
    }

    void Start()
    {
        ApplyFrameRate();
        GameDataManager data = GameDataManager.Instance;
        if (data == null || !data.BattleEntryFlag || data.PlayMode == 1)
            PlaceLocalPlayer();
        else
            StartNetworkBattle();
        FollowLocalCharacter();
        string stage = activeStage == null ? "without a variant" : activeStage.name;
        GameLog.Log(string.Format(StartFormat, stage));
        // A battle the player cannot play: placing the character finds none without a word.
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null || registry.GetLocalCharacter() == null)
            GameLog.LogWarning(string.Format(NoCharacterFormat, stage));
        ItemManager items = ItemManager.Instance;
        if (items != null)
            items.ReleaseAllTracked();
        VarurIzorov.Random.seed = unchecked((int)(DateTime.Now.Ticks & 0xffffffffL));
    }

    // A battle's end sends what its play left pending.
    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
        ServerSession session = ServerSession.Instance;
        if (session != null && GameState.GetRecordList().Count > 0)
            session.StopPendingCoroutines();
    }

    public StageWaveController SelectStageVariant()
    {
        GameObject root = GameObject.Find(StageRootName);
        if (root == null)
        {
            GameLog.LogError("The battle scene has no " + StageRootName);
            return null;
        }
        stageRoot = root.transform;
        StageWaveController chosen = null;
        GameDataManager data = GameDataManager.Instance;
        uint wanted = data == null ? 0 : (uint)data.StageId;
        for (int i = 0; i < stageRoot.childCount; i++)
        {
            Transform child = stageRoot.GetChild(i);
            var stage = child.GetComponent(typeof(StageWaveController)) as StageWaveController;
            uint number;
            if (chosen == null && stage != null && uint.TryParse(child.name, out number) && number == wanted)
            {
                chosen = stage;
                child.gameObject.SetActiveRecursively(true);
            }
            else
            {
                child.gameObject.SetActiveRecursively(false);
            }
        }
        if (chosen == null)
            GameLog.LogError("No stage variant for stage " + wanted);
        return chosen;
    }

    public StageWaveController FindActiveStage()
    {
        GameObject root = GameObject.Find(StageRootName);
        if (root == null)
        {
            GameLog.LogError("The battle scene has no " + StageRootName);
            return null;
        }
        foreach (Component found in root.GetComponentsInChildren(typeof(StageWaveController), true))
            if (found.gameObject.active)
                return (StageWaveController)found;
        return null;
    }

    public virtual void SetupCamera()
    {
        Camera main = Camera.main;
        cameraRig = main == null ? null : main.GetComponent(typeof(CameraFollow)) as CameraFollow;
        if (cameraRig != null && SoundObjectManager.Instance != null)
            SoundObjectManager.Instance.ApplyMusicMuted();
    }

    // The battle camera keeps the player's own character in view wherever the battle placed it.
    public void FollowLocalCharacter()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        if (cameraRig != null && local != null)
            cameraRig.SetTarget(local);
    }

    public void ApplyFrameRate()
    {
        QualityManager quality = QualityManager.Instance;
        Application.targetFrameRate = quality != null && quality.IsHighQuality() ? 60 : 30;
    }

    public void PlaceLocalPlayer()
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.LocalBattle = true;
        GameObject spawn = GameObject.Find(PlayerSpawnName);
        if (spawn == null)
            return;
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        if (local == null)
            return;
        local.position = spawn.transform.position;
        local.rotation = spawn.transform.rotation;
        WakeLocalPlayer(local);
    }

    // A character brought from the menu, its controller stopped there, starts now, where the
    // battle's monsters can see it.
    static void WakeLocalPlayer(Transform local)
    {
        MobAIManager.Instance.AddTarget(local);
        var actor = local.GetComponent(typeof(ActorController)) as ActorController;
        if (actor != null)
            actor.enabled = true;
    }

    // The server places the character and decides the monsters; a team battle's result comes
    // through the battle-status panel.
    public void StartNetworkBattle()
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.PlaceLocalPlayer();
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        if (local != null)
            WakeLocalPlayer(local);
        GameDataManager data = GameDataManager.Instance;
        if (data != null && data.IsModeNetwork() && BattleStatusController.Instance == null)
            ShowBattlePanel();
        ParkSceneMonsters();
    }

    // In front of the UI camera, where the timer above it is.
    static void ShowBattlePanel()
    {
        var prefab = Resources.Load(BattlePanelPath, typeof(GameObject)) as GameObject;
        Camera camera = KitUIManagerLink.FirstUICamera;
        if (prefab == null || camera == null)
        {
            GameLog.LogError("No battle-status panel from " + BattlePanelPath + " in front of a UI camera");
            return;
        }
        var panel = Instantiate(prefab) as GameObject;
        panel.transform.parent = camera.transform;
        panel.transform.localPosition = Vector3.forward * BattlePanelDistance;
        panel.transform.localRotation = Quaternion.identity;
    }

    public void PreloadStageObjects()
    {
        IStagePools pools = StageScene.Pools;
        if (pools != null)
        {
            pools.PreloadItem(FirstStageItem, 1);
            pools.PreloadItem(SecondStageItem, 1);
        }
        if (activeStage != null)
            PreloadWaveItems(activeStage.itemDropLists);
    }

    // Only gold is pooled ahead: the other drops are few and made when they fall.
    public void PreloadWaveItems(ItemDropList[] lists)
    {
        IStagePools pools = StageScene.Pools;
        if (pools == null || lists == null)
            return;
        int count = QualityOption == 0 ? 2 : 4;
        foreach (ItemDropList list in lists)
        {
            if (list == null || list.itemTypes == null)
                continue;
            foreach (int listed in list.itemTypes)
            {
                uint type = (uint)listed;
                TolvarItemDef.ItemData item = ItemDataTable.GetItemData((TolvarItemDef.ItemType)type);
                if (item != null && (int)item.Category == 10 && !pools.HasItem(type))
                    pools.PreloadItem(type, count);
            }
        }
    }

    public void PreloadMonsters()
    {
        IStagePools pools = StageScene.Pools;
        if (pools == null || QualityOption == 0 || activeStage == null || activeStage.waves == null)
            return;
        foreach (MonsterWave wave in activeStage.waves)
            foreach (SpawnGroup group in wave.groups)
                foreach (Component point in group.spawnPoints)
                {
                    if (point == null)
                        continue;
                    Transform spot = point.transform;
                    for (int i = 0; i < spot.childCount; i++)
                    {
                        var spawner = spot.GetChild(i).GetComponent(typeof(MonsterSpawnPoint)) as MonsterSpawnPoint;
                        if (spawner != null && spawner.settings.count > 0 && spawner.settings.race != 0 &&
                            !pools.HasRace(spawner.settings.race))
                            pools.PreloadRace(spawner.settings.race, 1);
                    }
                }
    }

    // The server brings its own monsters: the scene's are parked until it hands them out.
    public void ParkSceneMonsters()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return;
        registry.ClearParkedMonsters();
        foreach (Object found in FindObjectsOfType(typeof(TolvarMobAIController)))
        {
            var monster = (TolvarMobAIController)found;
            if (!registry.GetCharacters().ContainsValue(monster.transform))
                registry.ParkMonster(monster.gameObject);
        }
    }
}
