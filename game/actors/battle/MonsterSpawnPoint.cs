using System;
using System.Collections;
using VarurIzorov;
using Random = VarurIzorov.Random;
using eRaceID = TolvarRaceContext.eRaceID;

[Serializable]
public class SpawnSummonOverride
{
    public MobSummonGroup[] groups = new MobSummonGroup[0];
    public float interval = -1.0f;
    public float afterDelay;
    public int maxAlive = -1;
}

[Serializable]
public class SpawnSettings
{
    public MobSpawnParams spawnParams = new MobSpawnParams();
    public object[] drops = new object[0];
    public SpawnSummonOverride[] summonOverrides;
    public float delay;
    public int race;
    public int count;
    public float radius;
    public float interval;
    public int level = 1;
    public int levelStep = 5;
}

[Serializable]
public class SpawnFeedback
{
    public AudioClip clip;
    public int cameraAnimation = -1;
    public float duration;
    public float speed = 1.0f;
}

[Serializable]
public class SpawnToggle
{
    public GameObject target;
    public bool open;
}

// Creates a number of monsters of one race round itself, one after another, and links them back to
// itself; it may shake the camera, play a sound and open or close gates. Only a device that runs
// its monsters spawns; the others keep the same timetable, so every device agrees when it is done.
public class MonsterSpawnPoint : MonoBehaviour, IMinionSpawner
{
    public const string SpawnMessage = "StartSpawnFrom";
    const string WaitRoutine = "WaitRun";

    public SpawnSettings settings = new SpawnSettings();
    public SpawnFeedback feedback = new SpawnFeedback();
    public SpawnToggle[] toggles = new SpawnToggle[0];
    public bool finished;

    public void StartSpawn(Transform gate)
    {
        NetManager net = NetManager.Instance;
        if (net != null && !net.LocalPlay)
        {
            StartCoroutine(WaitRoutine);
            return;
        }
        // Started from its enumerator: a run without a gate passes none, which a start by name
        // would take for no argument at all.
        StartCoroutine(SpawnRun(gate));
        PlayFeedback();
        ApplyToggles();
    }

    // A trigger's message reaches the spawn point with its sender.
    public void StartSpawnFrom(object sender) { StartSpawn((Transform)sender); }

    public void Stop()
    {
        finished = true;
        ApplyToggles();
    }

    public bool IsFinished() { return finished; }

    public void ApplyToggles()
    {
        if (toggles == null)
            return;
        foreach (SpawnToggle toggle in toggles)
        {
            Gate gate = toggle != null && toggle.target != null ? toggle.target.GetComponent<Gate>() : null;
            if (gate == null)
                continue;
            if (toggle.open)
                gate.Open();
            else
                gate.Close();
        }
    }

    public void PlayFeedback()
    {
        Camera main = Camera.main;
        CameraFollow follow = main != null ? main.GetComponent<CameraFollow>() : null;
        if (feedback.cameraAnimation != -1 && follow != null)
            follow.PlayAnimation(feedback.cameraAnimation, feedback.speed, feedback.duration);
        if (feedback.clip != null)
            SoundObjectManager.Instance.PlayClip(feedback.clip, transform.position, 1.0f, Random.Range(0.98f, 1.02f));
    }

    // Where spawn number i stands: the first at the point, the later ones on growing circles.
    public Vector3 SpawnPosition(int i, int angle)
    {
        float r = settings.count > 0 ? settings.radius * i / settings.count : 0f;
        return transform.position + Quaternion.Euler(0f, angle, 0f) * (Vector3.forward * r);
    }

    IEnumerator SpawnRun(Transform gate)
    {
        finished = false;
        if (settings.delay > 0.01f)
            yield return new WaitForSeconds(settings.delay);
        for (int i = 0; i < settings.count; i++)
        {
            if (finished)
                yield break;
            Vector3 position = SpawnPosition(i, MobRandom.Int(0, 360));
            Quaternion rotation = Quaternion.Euler(0f, MobRandom.Int(-30, 30), 0f) * transform.rotation;
            CharacterRegistry registry = CharacterRegistry.Instance;
            Transform made =
                registry != null ? registry.SpawnMonsterWithNewId((eRaceID)settings.race, position, rotation) : null;
            var mob = made != null ? made.GetComponent<TolvarMobAIController>() : null;
            if (mob != null)
                SetUp(mob, i, gate);
            yield return new WaitForSeconds(settings.interval);
        }
        finished = true;
    }

    void SetUp(TolvarMobAIController mob, int i, Transform gate)
    {
        RaycastHit ground;
        if (!mob.IsGrounded(out ground))
            mob.transform.position = transform.position;
        mob.spawnParams = settings.spawnParams;
        MonsterStatTable table = MonsterStatTable.Instance;
        int top = table != null ? table.GetRowCount(settings.race) : 0;
        try
        {
            if (top > 0 && settings.level > top)
            {
                mob.InitLevel(top);
                int excess = settings.level - top;
                mob.attackPower += (int)(excess * 0.2f * mob.attackPower + 0.5f);
                mob.maxHp += excess * 0.2f * mob.maxHp;
                mob.hp = mob.maxHp;
            }
            else
            {
                mob.InitLevel(settings.level);
            }
        }
        catch (InvalidOperationException)
        {
            // The monster logged the missing statistics and keeps its prefab's values.
            mob.level = 0;
        }
        mob.ClearDrops();
        mob.AddDrops(settings.drops);
        mob.AddDrops(MobScene.Drops != null ? MobScene.Drops.StageDrops : null);
        if (settings.summonOverrides != null && i < settings.summonOverrides.Length &&
            settings.summonOverrides[i] != null)
        {
            SpawnSummonOverride chosen = settings.summonOverrides[i];
            mob.summon.interval = chosen.interval;
            mob.summon.afterDelay = chosen.afterDelay;
            mob.summon.maxAlive = chosen.maxAlive;
            mob.summon.groups = chosen.groups;
        }
        mob.spawner = this;
        mob.attackGate = gate != null ? InterfaceLookup.Find<IAttackGate>(gate) : null;
    }

    IEnumerator WaitRun()
    {
        finished = false;
        if (settings.delay > 0.01f)
            yield return new WaitForSeconds(settings.delay);
        for (int i = 0; i < settings.count; i++)
            yield return new WaitForSeconds(settings.interval);
        finished = true;
    }
}
