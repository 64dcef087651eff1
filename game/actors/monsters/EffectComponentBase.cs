using VarurIzorov;

// A monster's optional effect component: the monster asks it before hits and tells it about its
// attacks, blinks and flinches. The base answers yes to every question and does nothing.
public class EffectComponentBase : MonoBehaviour
{
    public TolvarMobAIController mob;

    public virtual void OnActorShown() {}

    public virtual void OnBlinkStart() {}

    public virtual void OnHitReaction(HitInfo hit) {}

    public virtual bool FilterHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                  bool critical, Vector3 hitPoint, float yaw)
    {
        return true;
    }

    public virtual bool OnHitEffect(HitInfo hit) { return true; }

    public virtual void OnAttackCancelled(Transform target) {}

    public virtual void OnAttackWindup(Transform target, MobAttack attack) {}

    public virtual void OnAttackStart(Transform target, MobAttack attack) {}

    public virtual void OnAttackFinished(Transform target, MobAttack attack) {}

    public virtual void Start() { mob = GetComponent<TolvarMobAIController>(); }

    // Turns the monster towards its target by at most 60 degrees at once.
    protected void TurnTowards(Transform target, float most)
    {
        if (target == null)
            return;
        Vector3 d = target.position - transform.position;
        d.y = 0f;
        if (d.sqrMagnitude > 0.000001f)
            transform.rotation = Quaternion.RotateTowards(transform.rotation, Quaternion.LookRotation(d), most);
    }

    // Reports where the monster stands when this device drives it.
    protected void ReportPosition()
    {
        NetManager net = NetManager.Instance;
        if (mob != null && mob.DrivesMovement() && net != null)
            net.SendPosition((uint)mob.actorId, transform.position, transform.rotation);
    }
}
