using System.Collections;
using VarurIzorov;

// The monster glows through its lunge attack and leaps at its target, untouchable while in the
// air; struck otherwise, it flinches with its upper body only.
public class LungeAttackEffect : EffectComponentBase
{
    const string LungeClip = "Lunge";
    const string ColourProperty = "_Color";
    const string GlowRoutine = "AttackGlow";
    const string LungeRoutine = "Lunge";
    const string FlinchRoutine = "UpperFlinch";
    public const string LeapFormat = "{0} leaps at {1}";

    public new Renderer renderer;
    public Transform target;
    public Transform[] hitMixBones = new Transform[0];
    public float lungeStart = 1.13f;
    public float lungeEnd = 1.966f;
    public Color glowColor;
    public Color savedColor;
    public bool lunging;

    public override void Start()
    {
        base.Start();
        renderer = GetComponent<Renderer>();
        if (renderer != null)
            savedColor = renderer.material.GetColor(ColourProperty);
    }

    public override bool FilterHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                   bool critical, Vector3 hitPoint, float yaw)
    {
        return !lunging;
    }

    public override bool OnHitEffect(HitInfo hit)
    {
        StopCoroutine(FlinchRoutine);
        if (mob != null && (int)mob.hp > 0)
            StartCoroutine(FlinchRoutine, hit);
        return true;
    }

    public override void OnAttackStart(Transform target, MobAttack attack)
    {
        StopCoroutine(GlowRoutine);
        StartCoroutine(GlowRoutine, attack);
        if (attack.clip == null || attack.clip.name != LungeClip)
            lunging = false;
        this.target = target;
        TurnTowards(target, 60f);
        StopCoroutine(LungeRoutine);
        StartCoroutine(LungeRoutine, attack);
    }

    static float Speed(MobAttack attack) { return attack.animSpeed > 0.0001f ? attack.animSpeed : 1f; }

    void SetColour(Color colour)
    {
        if (renderer != null)
            renderer.material.SetColor(ColourProperty, colour);
    }

    IEnumerator AttackGlow(MobAttack attack)
    {
        float clipTime = attack.clip != null ? attack.clip.length / Speed(attack) : 0f;
        if (clipTime < 0.7f)
            yield break;
        float t = 0f;
        while (t < 0.5f)
        {
            yield return null;
            t += Time.deltaTime;
            SetColour(Color.Lerp(savedColor, glowColor, t / 0.5f));
        }
        float hold = clipTime - (t + 0.2f);
        if (hold > 0f)
            yield return new WaitForSeconds(hold);
        for (t = 0f; t < 0.2f;)
        {
            yield return null;
            t += Time.deltaTime;
            SetColour(Color.Lerp(glowColor, savedColor, t / 0.2f));
        }
        SetColour(savedColor);
    }

    // Times on the clip's own clock, divided by its speed.
    public float LungeDelay(MobAttack attack) { return lungeStart / Speed(attack); }
    public float LungeTime(MobAttack attack) { return (lungeEnd - lungeStart) / Speed(attack); }

    // Short of the target by the monster's reach: landed on its target's place, a monster stood
    // inside it, where neither could strike the other.
    public Vector3 Landing(Transform target)
    {
        Vector3 back = transform.position - target.position;
        back.y = 0f;
        float reach = mob != null ? mob.attackRange : 0f;
        if (back.sqrMagnitude <= reach * reach)
            return transform.position;
        return target.position + back.normalized * reach;
    }

    IEnumerator Lunge(MobAttack attack)
    {
        yield return new WaitForSeconds(LungeDelay(attack));
        lunging = true;
        float moveTime = LungeTime(attack);
        if (target != null)
        {
            GameLog.Log(string.Format(LeapFormat, name, target.name));
            TweenEngine.TravelGoal(gameObject, TweenEngine.ArgsFromPairs("position", Landing(target), "curve", "linear",
                                                                         "duration", moveTime));
        }
        yield return new WaitForSeconds(moveTime);
        lunging = false;
        ReportPosition();
    }

    IEnumerator UpperFlinch(HitInfo hit)
    {
        if (mob == null || animation == null)
            yield break;
        AnimationClip clip = hit != null && hit.forceFlinch ? mob.motion.heavyFlinchClip : mob.motion.lightHitClip;
        AnimationState flinch = clip != null ? animation[clip.name] : null;
        if (flinch == null)
            yield break;
        flinch.layer = 10;
        flinch.time = 0f;
        foreach (Transform bone in hitMixBones)
            if (bone != null)
                flinch.AddMixingTransform(bone, false);
        animation.CrossFade(clip.name, 0f);
        yield return new WaitForSeconds(flinch.length);
    }
}
