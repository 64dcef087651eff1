using VarurIzorov;

// Hurries the wind-up of the named attack: its lead-in clip plays a fifth faster.
public class WindupSpeedEffect : EffectComponentBase
{
    public const string TriggerClip = "Sweep";
    const string LeadInClip = "SweepLeadIn";

    public override void OnAttackWindup(Transform target, MobAttack attack)
    {
        if (attack.clip == null || attack.clip.name != TriggerClip || animation == null)
            return;
        AnimationState leadIn = animation[LeadInClip];
        if (leadIn == null)
            return;
        leadIn.speed = 1.2f;
        animation.CrossFade(LeadInClip, 0.1f);
    }
}
