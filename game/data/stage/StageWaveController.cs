using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Spawn points that light up together; the group ends when its monsters are cleared, when its
// delay has run out or when it is signalled.
[Serializable]
public class SpawnGroup
{
    public const int Cleared = 0, Delay = 1, Signal = 2;

    public Component[] spawnPoints = new Component[0];
    public GateAction[] gateActions = new GateAction[0];
    public AudioClip music;
    public List<MonsterSpawnPoint> spawners = new List<MonsterSpawnPoint>();
    public int mode;
    public float delay;
    public bool signalled;
    public float timer;

    public void Reset()
    {
        signalled = false;
        spawners.Clear();
        foreach (Component point in spawnPoints)
        {
            StageTrigger trigger = point == null ? null : point.GetComponent(typeof(StageTrigger)) as StageTrigger;
            if (trigger != null)
                trigger.Reset();
        }
    }

    public void SetActive(bool active)
    {
        foreach (Component point in spawnPoints)
            if (point != null)
                point.gameObject.SetActiveRecursively(active);
    }

    public void StartSelfStartingTriggers()
    {
        foreach (Component point in spawnPoints)
        {
            StageTrigger trigger = point == null ? null : point.GetComponent(typeof(StageTrigger)) as StageTrigger;
            if (trigger != null && trigger.selfStart)
                trigger.Activate();
        }
    }
}

// Item types the waves can drop (whole numbers, as the scene descriptions write them).
[Serializable]
public class ItemDropList
{
    public int[] itemTypes = new int[0];
}

[Serializable]
public class MonsterWave
{
    public SpawnGroup[] groups = new SpawnGroup[0];
    public StageTrigger endTrigger;
    public StageEndHandler endHandler;
    public int key = -1;
    public int currentGroup;
    public bool done;

    public void HideAll()
    {
        foreach (SpawnGroup group in groups)
            group.SetActive(false);
    }
}

// Runs the monster waves of one stage variant: one spawn group after another, each lit while it
// runs; in the tower the waves take turns by key.
public class StageWaveController : MonoBehaviour
{
    const float MusicFade = 2.0f;
    const float MusicVolume = 0.7f;

    public Component monsterAnchor;
    public ItemDropList[] itemDropLists = new ItemDropList[0];
    public MonsterWave[] waves = new MonsterWave[0];
    public List<int> staleMonsterKeys = new List<int>();
    public SoundObjectManager musicPlayer;
    public List<int> waveKeys = new List<int>();
    public float cameraAngle1 = 45.0f;
    public float cameraAngle2 = 45.0f;
    public float goldFactor = 1.0f;
    public float timeLimit = 600.0f;
    public float timeWarning = 120.0f;
    public bool useWaveKeys;
    public int maxKey = -1;
    public int currentKey;
    public bool initialised;

    static bool TimedMode(int mode) { return mode == 1 || mode == 3 || mode == 4; }

    static int PlayMode
    {
        get {
            GameDataManager data = GameDataManager.Instance;
            return data == null ? 0 : data.PlayMode;
        }
    }

    static int Floor
    {
        get {
            return StageScene.Hud == null ? 0 : StageScene.Hud.FloorNumber;
        }
    }

    void Awake()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
            return;
        int number;
        if (!int.TryParse(name, out number) || number != data.StageId)
        {
            gameObject.SetActiveRecursively(false);
            return;
        }
        if (TimedMode(data.PlayMode) && StageScene.AttachHud != null)
            StageScene.Hud = StageScene.AttachHud(gameObject);
        Camera main = Camera.main;
        CameraFollow follow = main == null ? null : main.GetComponent(typeof(CameraFollow)) as CameraFollow;
        if (follow != null)
        {
            follow.yaw = cameraAngle1;
            follow.nearPitch = cameraAngle2;
        }
    }

    void Start()
    {
        if (GameDataManager.Instance == null)
            return;
        waveKeys.Clear();
        for (int i = 0; i < waves.Length; i++)
            waveKeys.Add(waves[i].key == -1 ? i : waves[i].key);
        if (!StageScene.LocalBattle)
            return;
        if (monsterAnchor != null)
            MobAIManager.Instance.AddTarget(monsterAnchor.transform);
        int mode = PlayMode;
        // A tower floor is timed from the start, or its player would fall to a timer never started.
        if ((mode == 1 || mode == 3) && StageScene.Hud != null)
            StageScene.Hud.StartBattleTimer(timeLimit, timeWarning);
        if (waves.Length == 0)
        {
            // Nothing to fight: the stage ends as cleared rather than waiting for ever.
            GameLog.LogWarning("Stage variant " + name + " has no waves");
            StageEndHandler handler = GetComponent(typeof(StageEndHandler)) as StageEndHandler;
            if (handler != null)
                handler.Finish(true, 10.0f);
            return;
        }
        if (mode == 1)
            currentKey = Math.Max(0, Floor - 1) % waves.Length;
        InitWaves();
    }

    void Update()
    {
        if (GameDataManager.Instance != null && initialised)
            Tick();
    }

    bool Skipped(int i) { return useWaveKeys && waveKeys[i] != currentKey; }

    public void InitWaves()
    {
        musicPlayer = SoundObjectManager.Instance;
        int mode = PlayMode;
        int floor = Floor;
        int total = 0;
        for (int i = 0; i < waveKeys.Count && i < waves.Length; i++)
        {
            MonsterWave wave = waves[i];
            if (Skipped(i))
            {
                wave.HideAll();
                continue;
            }
            wave.currentGroup = 0;
            wave.done = false;
            for (int j = 0; j < wave.groups.Length; j++)
            {
                SpawnGroup group = wave.groups[j];
                group.Reset();
                foreach (Component point in group.spawnPoints)
                {
                    if (point == null)
                        continue;
                    foreach (Component found in point.GetComponentsInChildren(typeof(MonsterSpawnPoint), true))
                    {
                        var spawner = (MonsterSpawnPoint)found;
                        // Applied on every call, so a tower that cycles its keys raises the levels again.
                        if (mode == 1 && floor > waves.Length)
                            spawner.settings.level += floor / waves.Length * spawner.settings.levelStep;
                        total += spawner.settings.count;
                        group.spawners.Add(spawner);
                    }
                    point.gameObject.SetActiveRecursively(j == 0);
                    if (j == 0)
                    {
                        StageTrigger trigger = point.GetComponent(typeof(StageTrigger)) as StageTrigger;
                        if (trigger != null && trigger.selfStart)
                            trigger.Activate();
                        PlayGroupMusic(group);
                    }
                }
                group.timer = 0f;
            }
        }
        if (TimedMode(mode) && StageScene.Hud != null)
            StageScene.Hud.TotalMonsters = total;
        initialised = true;
    }

    // The stage variant's name is its stage number.
    public const string GroupClearedFormat = "Stage {0}: wave {1} cleared group {2} of {3}";

    public void Tick()
    {
        int mode = PlayMode;
        for (int i = 0; i < waveKeys.Count && i < waves.Length; i++)
        {
            MonsterWave wave = waves[i];
            if (Skipped(i) || wave.done)
                continue;
            bool lastStep = false;
            if (wave.endTrigger != null && wave.endTrigger.IsCompleted())
                wave.done = true;
            if (mode == 1)
            {
                PlayerCharacterController player = StageScene.LocalPlayer;
                if (StageScene.Hud != null && StageScene.Hud.TimeIsUp && player != null && !player.IsDead())
                    StageScene.KillPlayer(player);
                wave.done = false;
            }
            else if (mode == 3 || mode == 4)
            {
                wave.done = StageScene.Hud != null && StageScene.Hud.TimeIsUp;
            }
            for (int j = wave.currentGroup; j < wave.groups.Length && !wave.done && j == wave.currentGroup; j++)
            {
                SpawnGroup group = wave.groups[j];
                if (!IsReady(group, mode))
                    break;
                group.SetActive(false);
                wave.currentGroup++;
                GameLog.Log(string.Format(GroupClearedFormat, name, i + 1, wave.currentGroup, wave.groups.Length));
                bool musicChanged = false;
                if (wave.currentGroup < wave.groups.Length)
                {
                    SpawnGroup next = wave.groups[wave.currentGroup];
                    musicChanged = PlayGroupMusic(next);
                    next.SetActive(true);
                    next.StartSelfStartingTriggers();
                }
                else if (useWaveKeys && (maxKey == -1 || currentKey < maxKey))
                {
                    currentKey = (currentKey + 1) % waves.Length;
                    if (StageScene.Hud != null)
                        StageScene.Hud.ClearedGroups = 1;
                    InitWaves();
                    return;
                }
                else
                {
                    wave.done = true;
                    lastStep = true;
                }
                if (!musicChanged)
                    RestoreMusic();
                GateAction.RunAll(group.gateActions);
            }
            // A wave whose groups are all gone ends on its last step.
            if (!wave.done && wave.currentGroup >= wave.groups.Length && wave.groups.Length == 0)
            {
                wave.done = true;
                lastStep = true;
            }
            if (wave.done && wave.endHandler != null)
                wave.endHandler.Finish(lastStep, lastStep ? 10.0f : 5.0f);
        }
    }

    bool IsReady(SpawnGroup group, int mode)
    {
        switch (group.mode)
        {
        case SpawnGroup.Cleared:
            if (!IsGroupCleared(group))
                return false;
            if (TimedMode(mode) && StageScene.Hud != null)
                StageScene.Hud.ClearedGroups++;
            return true;
        case SpawnGroup.Delay: group.timer += Time.deltaTime; return group.timer >= group.delay;
        case SpawnGroup.Signal: return group.signalled;
        default: return false;
        }
    }

    public bool IsGroupCleared(SpawnGroup group)
    {
        foreach (MonsterSpawnPoint spawner in group.spawners)
            if (spawner == null || !spawner.IsFinished())
                return false;
        staleMonsterKeys.Clear();
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return true;
        bool alive = false;
        Hashtable table = registry.GetCharacters();
        foreach (DictionaryEntry entry in table)
        {
            var character = entry.Value as Transform;
            if (character == null)
            {
                staleMonsterKeys.Add((int)entry.Key);
                continue;
            }
            var monster = character.GetComponent(typeof(TolvarMobAIController)) as TolvarMobAIController;
            if (monster != null && !monster.IsDead())
                alive = true;
        }
        foreach (int key in staleMonsterKeys)
            table.Remove(key);
        return !alive;
    }

    public bool PlayGroupMusic(SpawnGroup group)
    {
        if (group.music == null)
            return false;
        if (musicPlayer != null)
            musicPlayer.PlayMusic(group.music, MusicFade, MusicVolume);
        return true;
    }

    public void RestoreMusic()
    {
        if (musicPlayer != null)
            musicPlayer.RestorePreviousMusic(MusicFade);
    }

    public void ResetForNetwork()
    {
        if (StageScene.LocalBattle)
            return;
        if (TimedMode(PlayMode) && StageScene.Hud != null)
            StageScene.Hud.StartBattleTimer(timeLimit, timeWarning);
        foreach (MonsterWave wave in waves)
        {
            wave.currentGroup = 0;
            foreach (SpawnGroup group in wave.groups)
            {
                group.Reset();
                group.SetActive(false);
            }
        }
    }

    public void FinishFirstWave()
    {
        if (StageScene.LocalBattle || !TimedMode(PlayMode))
            return;
        foreach (MonsterWave wave in waves)
            if (wave.endHandler != null)
            {
                wave.endHandler.Finish(false, 5.0f);
                return;
            }
    }

    // Every group visited on the way is reset, its triggers with it.
    public Component FindSpawnPoint(string pointName)
    {
        foreach (MonsterWave wave in waves)
            foreach (SpawnGroup group in wave.groups)
            {
                group.Reset();
                foreach (Component point in group.spawnPoints)
                    if (point != null && point.name == pointName)
                        return point;
            }
        return null;
    }

    public bool SignalCurrentGroup()
    {
        foreach (MonsterWave wave in waves)
        {
            if (wave.done || wave.currentGroup >= wave.groups.Length)
                continue;
            SpawnGroup group = wave.groups[wave.currentGroup];
            if (group.mode == SpawnGroup.Signal)
            {
                group.signalled = true;
                return true;
            }
        }
        return false;
    }
}
