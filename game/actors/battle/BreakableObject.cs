using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Random = VarurIzorov.Random;

// Scenery the player can destroy in battle (a barrel, a crate, an explosive). It is an actor of
// faction 10 while intact; broken, it swaps its model for its pieces, bursts, may explode on the
// actors round it, drops items, fades its pieces and leaves the registry. The local player's hit
// breaks it at once and is reported; a break by another player arrives as a kill.
public class BreakableObject : ActorController
{
    const string BreakRoutine = "BreakApart";
    const int BreakableFaction = 10;
    const string BrokenFormat = "{0} breaks";

    public Transform intactModel;
    public List<object> drops = new List<object>();
    public AudioClip[] breakSounds = new AudioClip[0];
    public new Transform effectRoot;
    public HitInfo explosionHit = new HitInfo();
    public float explosionRadius = -1.0f;
    public int explosionDamage = 200;
    bool started;

    void Start()
    {
        if (started)
            return;
        started = true;
        InitActor();
    }

    public override void InitActor()
    {
        faction = BreakableFaction;
        SetPartsActive(false);
    }

    public override bool IsTargetable() { return state != ActorState.Dead; }

    public override bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                    bool critical, Vector3 hitPoint, float yaw)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry != null ? registry.GetLocalCharacter() : null;
        var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
        if (player == null)
            return false;
        bool reported = false;
        if (source == local && StartBreak(true))
        {
            NetManager net = NetManager.Instance;
            if (net != null)
            {
                var target = new NetManager.HitTargetArgs { ActorId = (uint)actorId, Position = transform.position,
                                                            Value = yaw, Flag = critical };
                net.SendHit((uint)player.actorId, local.position, target, (uint)tag1, (uint)tag2, (uint)tag3);
            }
            reported = true;
        }
        if (player.target == transform)
            player.AcquireTarget(false, 360f);
        return reported;
    }

    public override void OnKilled(Component attacker, Vector3 hitPoint)
    {
        base.OnKilled(attacker, hitPoint);
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry != null ? registry.GetLocalCharacter() : null;
        if (attacker == null || attacker.transform != local)
            StartBreak(false);
    }

    public void SetPartsActive(bool broken)
    {
        foreach (Transform child in transform)
            child.gameObject.SetActiveRecursively(child == intactModel ? !broken : broken);
        if (effectRoot == null)
            return;
        effectRoot.gameObject.SetActiveRecursively(broken);
        if (broken)
            foreach (ParticleEmitter emitter in effectRoot.GetComponentsInChildren<ParticleEmitter>())
                emitter.Emit();
    }

    public bool StartBreak(bool explode)
    {
        if (state == ActorState.Dead)
            return false;
        StartCoroutine(BreakRoutine, explode);
        return true;
    }

    IEnumerator BreakApart(bool explode)
    {
        state = ActorState.Dead;
        GameLog.Log(string.Format(BrokenFormat, name));
        SetPartsActive(true);
        AnimationClip clip = animation != null ? animation.clip : null;
        if (clip != null)
        {
            clip.wrapMode = WrapMode.ClampForever;
            animation.Play();
        }
        if (breakSounds != null && breakSounds.Length > 0)
            SoundObjectManager.Instance.PlayClip(breakSounds[Random.Range(0, breakSounds.Length)], transform.position,
                                                 1.0f, Random.Range(0.98f, 1.02f));
        if (explode && explosionRadius >= 0f)
            Explode();
        yield return new WaitForSeconds(0.1f);
        if (MobScene.Drops != null)
        {
            if (drops.Count > 0)
                MobScene.Drops.DropItems(drops.ToArray(), transform.position, 1.8f, transform.rotation, 45f);
            object[] common = MobScene.Drops.StageDrops;
            if (common != null && common.Length > 0)
                MobScene.Drops.DropItems(common, transform.position, 1.8f, transform.rotation, 45f);
        }
        if (clip != null)
            yield return new WaitForSeconds(clip.length);
        const float fade = 1.5f;
        for (float t = 0f; t < fade; t += Time.deltaTime)
        {
            float alpha = Mathf.Lerp(1.0f, 0.1f, t / fade);
            foreach (Transform child in transform)
            {
                if (!child.gameObject.active || child.renderer == null)
                    continue;
                Color colour = child.renderer.material.color;
                colour.a = alpha;
                child.renderer.material.color = colour;
            }
            yield return null;
        }
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry != null && !registry.RemoveCharacter(actorId))
            Destroy(gameObject);
    }

    // Each hit may destroy anything, this object included.
    void Explode()
    {
        foreach (Collider near in Physics.OverlapSphere(transform.position, explosionRadius, HittableLayersMask))
        {
            if (this == null)
                return;
            var actor = near != null ? near.transform.GetComponent<ActorController>() : null;
            if (actor == null || actor == this || actor.state == ActorState.HitHeavy || actor.state == ActorState.Dead)
                continue;
            actor.TakeHit(transform, explosionDamage, explosionHit);
        }
    }
}
