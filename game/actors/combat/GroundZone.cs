using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// A zone before its owner that slows every hostile actor in it, pulse by pulse, for the hit's
// fourth value in seconds; only the local player's zone applies and reports its pulses.
public class GroundZone : ProjectileBase
{
    public float radius = 1.6f;

    public override void Init(int damageValue, Transform owner, Transform target, int attackIndex, HitInfo hit,
                              Transform anchor, bool critical)
    {
        this.damageValue = damageValue;
        this.owner = owner;
        this.attackIndex = attackIndex;
        if (hit != null)
            this.hit = hit;
        this.target = null;
        this.anchor = null;
        if (owner == null)
            return;
        origin = owner.position;
        originYaw = owner.rotation.eulerAngles.y;
        RaycastHit wall;
        Vector3 p;
        int walls = ActorController.ObstacleMasks[0] | ActorController.ObstacleMasks[1];
        if (Physics.Raycast(owner.position, owner.forward, out wall, 2.5f, walls))
            p = new Vector3(wall.point.x, owner.position.y, wall.point.z);
        else
            p = owner.position + owner.forward * 2.5f;
        RaycastHit ground;
        if (!Physics.Raycast(p + Vector3.up * 3f, Vector3.down, out ground, 5f, ActorController.GroundMask))
            p = owner.position + owner.forward * (owner.collider != null ? owner.collider.bounds.extents.z : 0f);
        transform.position = p;
        if (owner == CharacterRegistry.Instance.GetLocalCharacter())
            StartCoroutine(Pulse());
    }

    void Start() { Destroy(gameObject, hit.value4); }

    IEnumerator Pulse()
    {
        var ownerActor = owner.GetComponent<ActorController>();
        var struck = new List<AreaHitEntry>();
        var report = new List<NetManager.HitTargetArgs>();
        for (float elapsed = 0f; elapsed < hit.value4; elapsed += Time.deltaTime)
        {
            struck.Clear();
            foreach (Collider c in Physics.OverlapSphere(transform.position, radius,
                                                         ActorController.HittableLayersMask))
            {
                var victim = c.GetComponent<ActorController>();
                if (victim == null || victim.state == ActorState.Dead ||
                    (ownerActor != null && victim.faction == ownerActor.faction))
                    continue;
                victim.ApplySlow(hit);
                Tally(victim);
                struck.Add(new AreaHitEntry { actor = victim, amount = 0f, flag = false });
            }
            NetManager net = NetManager.Instance;
            if (net != null && ownerActor != null)
            {
                report.Clear();
                foreach (AreaHitEntry entry in struck)
                    report.Add(new NetManager.HitTargetArgs { ActorId = (uint)entry.actor.actorId,
                                                              Position = entry.actor.transform.position,
                                                              Value = entry.amount, Flag = entry.flag });
                net.SendHits((uint)ownerActor.actorId, owner.position, report, (uint)attackIndex, 0, 0, true);
            }
            yield return new WaitForSeconds(0.9f);
        }
    }
}

// One actor of an area hit report.
public class AreaHitEntry
{
    public ActorController actor;
    public float amount;
    public bool flag;
}
