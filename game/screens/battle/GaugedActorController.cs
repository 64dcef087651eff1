using System.Collections;
using VarurIzorov;

// A passive actor with its hit points on a gauge under the UI camera; when it breaks its death clip
// plays slowly backwards and it is removed.
public class GaugedActorController : PassiveActorController
{
    public const string GaugeStartMessage = "OnGaugeAttached";
    public const float DeathClipSpeed = -0.05f;
    const string BrokenFormat = "{0} breaks";

    public AnimationClip deathClip;
    public Transform gaugePrefab;
    public Transform gauge;

    public override void InitActor()
    {
        if (!UIManager.Exists)
            return;
        base.InitActor();
        Camera camera = UIManager.Instance.FirstUICamera;
        if (gaugePrefab == null || camera == null)
            return;
        gauge = Instantiate(gaugePrefab, Vector3.zero, Quaternion.identity) as Transform;
        if (gauge == null)
            return;
        // Where the prefab puts it on the UI camera's screen, not at the world's origin.
        gauge.parent = camera.transform;
        gauge.localPosition = gaugePrefab.localPosition;
        gauge.localRotation = Quaternion.identity;
        gauge.gameObject.BroadcastMessage(GaugeStartMessage, SendMessageOptions.DontRequireReceiver);
        // A meter starts empty: it shows the whole of the hit points before the first blow.
        ShowFraction();
    }

    void ShowFraction()
    {
        var meter = gauge == null ? null : gauge.GetComponent(typeof(UIMeterBar)) as UIMeterBar;
        if (meter != null)
            meter.Value = maxHp > 0f ? hp / maxHp : 0f;
    }

    // A value given is not passed on: the change is always applied, with the actor's damage number.
    public override void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        if (state == ActorState.Dead)
            return;
        ApplyActorHpChange(source, delta, critical);
        ShowFraction();
    }

    public override void OnKilled(Component attacker, Vector3 hitPoint)
    {
        if (state == ActorState.Dead)
            return;
        base.OnKilled(attacker, hitPoint);
        StartCoroutine("DeathRoutine");
    }

    IEnumerator DeathRoutine()
    {
        state = ActorState.Dead;
        GameLog.Log(string.Format(BrokenFormat, name));
        MobAIManager mobs = MobAIManager.Instance;
        if (mobs != null)
            mobs.RemoveTarget(transform);
        DropGauge();
        float length = 0f;
        AnimationState death = deathClip == null || animation == null ? null : animation[deathClip.name];
        if (death != null)
        {
            length = death.length;
            death.speed = DeathClipSpeed;
            death.time = length;
            animation.Play(deathClip.name);
        }
        yield return new WaitForSeconds(length / -DeathClipSpeed);
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null || !registry.RemoveCharacter(actorId))
            Destroy(gameObject);
    }

    void DropGauge()
    {
        if (gauge == null)
            return;
        gauge.parent = null;
        Destroy(gauge.gameObject);
        gauge = null;
    }

    void OnDestroy()
    {
        if (gameObject.active)
            DropGauge();
    }
}
