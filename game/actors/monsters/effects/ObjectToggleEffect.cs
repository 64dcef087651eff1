using VarurIzorov;

// Hides an object of the monster while it attacks, blinks or is struck, and shows it again after.
public class ObjectToggleEffect : EffectComponentBase
{
    public Component target;

    void Show(bool on)
    {
        if (target != null)
            target.gameObject.SetActiveRecursively(on);
    }

    public override void OnActorShown() { Show(true); }
    public override void OnBlinkStart() { Show(false); }
    public override void OnHitReaction(HitInfo hit) { Show(true); }
    public override void OnAttackFinished(Transform t, MobAttack attack) { Show(true); }
    public override void OnAttackStart(Transform t, MobAttack attack) { Show(false); }

    public override bool FilterHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                   bool critical, Vector3 hitPoint, float yaw)
    {
        Show(false);
        return true;
    }
}
