using VarurIzorov;

// A monster's optional effect component: the monster asks it before hits and tells it about its
// attacks, blinks and flinches. The base answers yes to every question and does nothing.
public class EffectComponentBase : MonoBehaviour
{
    public virtual void OnActorShown()
    {
    }

    public virtual void OnBlinkStart()
    {
    }

    public virtual void OnHitReaction(HitInfo hit)
    {
    }

    public virtual bool FilterHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                  bool critical, Vector3 hitPoint, float yaw)
    {
        return true;
    }

    public virtual bool OnHitEffect(HitInfo hit)
    {
        return true;
    }

    public virtual void OnAttackCancelled(Transform target)
    {
    }

    public virtual void OnAttackWindup(Transform target, MobAttack attack)
    {
    }

    public virtual void OnAttackStart(Transform target, MobAttack attack)
    {
    }

    public virtual void OnAttackFinished(Transform target, MobAttack attack)
    {
    }
}
