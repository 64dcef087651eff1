using System.Collections;
using VarurIzorov;

// Keeps the monster turning after its target through the end of the named attack.
public class AttackTrackingEffect : EffectComponentBase
{
    public Transform target;
    public float turnSpeed;

    public override void OnAttackStart(Transform target, MobAttack attack)
    {
        if (attack.clip == null || attack.clip.name != WindupSpeedEffect.TriggerClip)
            return;
        StopAllCoroutines();
        this.target = target;
        TurnTowards(target, 60f);
        StartCoroutine(Track(attack));
    }

    IEnumerator Track(MobAttack attack)
    {
        float speed = attack.animSpeed > 0.0001f ? attack.animSpeed : 1f;
        float hitTime = attack.hitEvents != null && attack.hitEvents.Length > 0 ? attack.hitEvents[0].time / speed : 0f;
        yield return new WaitForSeconds(hitTime);
        AnimationState clip = animation != null ? animation[attack.clip.name] : null;
        float clipTime = (clip != null ? clip.length : attack.clip.length) / speed;
        float endTime = clipTime - hitTime;
        for (float t = 0f; t < endTime; t += Time.deltaTime)
        {
            if (t > 0.6f)
                TurnTowards(target, turnSpeed * Time.deltaTime);
            yield return null;
        }
        ReportPosition();
    }
}
