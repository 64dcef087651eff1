using System;
using VarurIzorov;

// The base of every projectile component: a launcher instantiates the prefab and calls Init of
// each projectile component in it; from then on it moves and delivers its hits by itself, in the
// name of its owner, through the struck actor's ReceiveHit.
public class ProjectileBase : MonoBehaviour
{
    public Transform owner;
    public Transform anchor;
    public Transform target;
    public HitInfo hit = new HitInfo();
    public bool homing;
    public float homingConeCos = 0.17f;
    public int damageValue = 50;
    public int attackIndex;
    public bool homingStopped;
    public bool critical;
    public Vector3 origin;
    public float originYaw;
    [NonSerialized]
    public StrikeTally tally;

    public virtual void Init(int damageValue, Transform owner, Transform target, int attackIndex, HitInfo hit,
                             Transform anchor, bool critical)
    {
        this.damageValue = damageValue;
        this.owner = owner;
        this.target = target;
        this.attackIndex = attackIndex;
        this.anchor = anchor;
        this.critical = critical;
        if (hit != null)
            this.hit = hit;
        homingStopped = false;
        if (owner != null)
        {
            origin = owner.position;
            originYaw = owner.rotation.eulerAngles.y;
        }
    }

    // Counted among the projectiles of a cast until it is gone.
    public void JoinTally(StrikeTally cast)
    {
        if (cast == null)
            return;
        tally = cast;
        cast.Join(this);
    }

    protected void Tally(ActorController victim)
    {
        if (tally != null)
            tally.Strike(victim);
    }

    protected virtual void OnDestroy()
    {
        if (tally != null)
            tally.Leave();
        tally = null;
    }

    protected virtual void Update()
    {
        if (homing && target != null && !homingStopped)
        {
            Vector3 d = target.position - transform.position;
            d.y = 0f;
            float dot = Vector3.Dot(transform.forward, d.normalized);
            if (!(dot > homingConeCos))
                homingStopped = true;
            else
                transform.rotation = Quaternion.RotateTowards(transform.rotation, Quaternion.LookRotation(d), 0.5f);
            return;
        }
        var ownerActor = anchor != null && owner != null ? owner.GetComponent<ActorController>() : null;
        if (ownerActor == null)
            return;
        if (!ownerActor.IsAttacking())
        {
            Destroy(gameObject);
            return;
        }
        transform.position = anchor.position;
        transform.rotation = owner.rotation;
    }

    // Delivers one hit to the actor of the collider; false when it was skipped.
    protected bool Deliver(Collider c)
    {
        var victim = c != null ? c.GetComponent<ActorController>() : null;
        if (victim == null || victim.state == ActorState.Dead)
            return false;
        var ownerActor = owner != null ? owner.GetComponent<ActorController>() : null;
        if (ownerActor != null && ownerActor.faction == victim.faction)
            return false;
        int damage = ownerActor != null ? ownerActor.ComputeOutgoingDamage(damageValue) : damageValue;
        victim.ReceiveHit(owner, attackIndex, 0, 0, damage, hit, true, critical, origin, originYaw);
        Tally(victim);
        return true;
    }
}
