using qirn.Game;
using VarurIzorov;

// A stage object that is attacked like a monster and does nothing itself: it takes hits, flashes
// and breaks. Lean versions of the actor's start-up and hit-point bookkeeping; the base's flash and
// death stay.
public class PassiveActorController : ActorController
{
    const string NoCameraError = "A passive actor finds no UI camera";
    const string NoRootError = "A passive actor finds no UI root under the UI camera";
    const string NoCameraFollowWarning = "A passive actor finds no camera follow on the main camera";

    // Every passive actor's flash takes the same defaults.
    public static readonly HitInfo hitReactionParams = new HitInfo();

    public UIRootController uiRoot;
    public bool started;

    void Start() { InitActor(); }

    public override void InitActor()
    {
        if (!UIManager.Exists)
            return;
        Camera camera = UIManager.Instance.FirstUICamera;
        if (camera == null)
        {
            GameLog.LogError(NoCameraError);
            return;
        }
        // A packed stage keeps its root on a child of the UI camera.
        uiRoot = camera.GetComponentInChildren(typeof(UIRootController)) as UIRootController;
        if (uiRoot == null)
        {
            GameLog.LogError(NoRootError);
            return;
        }
        hud = ActorScene.Hud;
        Camera main = Camera.main;
        cameraFollow = main == null ? null : main.GetComponent(typeof(CameraFollow)) as CameraFollow;
        if (cameraFollow == null)
            GameLog.LogWarning(NoCameraFollowWarning);
        started = true;
        hp = maxHp;
        state = ActorState.Idle;
    }

    // A value the server set wins over the change.
    public override void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        hp = serverHp >= 0 ? serverHp : Mathf.Max(0f, hp + delta);
    }

    // The bookkeeping of every actor, damage number included, for the kinds that show their hits.
    protected void ApplyActorHpChange(Component source, int delta, bool critical)
    {
        base.ApplyHpChange(source, delta, critical, -1);
    }

    // Only the offline battle decides a hit here; online the server's records change the hit points.
    public override bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                    bool critical, Vector3 hitPoint, float yaw)
    {
        if (state == ActorState.Dead)
            return false;
        if (IsLocalCombat())
            ApplyHpChange(source, -damage, critical, -1);
        BreakOrFlash(source);
        return true;
    }

    public override bool ReceiveServerHit(Component attacker, Vector3 sourcePosition, int actionIndex, int comboIndex,
                                          int hitIndex, MobState record)
    {
        ApplyHpChange(attacker, record.Damage, record.DamageFlag, -1);
        BreakOrFlash(attacker);
        return true;
    }

    void BreakOrFlash(Component attacker)
    {
        if ((int)hp <= 0)
        {
            OnKilled(attacker, attacker == null ? transform.position : attacker.transform.position);
            return;
        }
        StopCoroutine(FlashDamageRoutine);
        StartCoroutine(FlashDamageRoutine, hitReactionParams);
    }

    public override void HideEffects(object unused) { CacheRenderers(); }
}
