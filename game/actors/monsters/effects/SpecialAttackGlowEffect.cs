using System.Collections;
using VarurIzorov;

// The monster glows towards the moment its first projectile leaves, then cools; a hit puts its
// colour back and clears what the attack left stuck on it.
public class SpecialAttackGlowEffect : EffectComponentBase
{
    const string GlowRoutine = "SpecialGlow";
    const string ColourProperty = "_Color";

    public new Renderer renderer;
    public Transform stuckEffectRoot;
    public Color glowColor;
    public Color savedColor;

    public override void Start()
    {
        base.Start();
        renderer = GetComponent<Renderer>();
        if (renderer != null)
            savedColor = renderer.material.GetColor(ColourProperty);
    }

    public override void OnAttackStart(Transform target, MobAttack attack)
    {
        if (attack.kind != MobAttackKind.Projectile)
            return;
        stuckEffectRoot = attack.effectParent;
        StartCoroutine(GlowRoutine, attack);
    }

    IEnumerator SpecialGlow(MobAttack attack)
    {
        if (renderer == null || attack.clip == null || attack.hitEvents == null || attack.hitEvents.Length == 0)
            yield break;
        float speed = attack.animSpeed > 0.0001f ? attack.animSpeed : 1f;
        float clipTime = attack.clip.length / speed;
        float hitTime = attack.hitEvents[0].time / speed;
        for (float t = 0f; t < hitTime;)
        {
            yield return null;
            t += Time.deltaTime;
            renderer.material.SetColor(ColourProperty, Color.Lerp(savedColor, glowColor, t / hitTime));
        }
        float duration = 0.7f * (clipTime - hitTime);
        for (float t = 0f; t < duration;)
        {
            yield return null;
            t += Time.deltaTime;
            renderer.material.SetColor(ColourProperty, Color.Lerp(glowColor, savedColor, t / duration));
        }
    }

    public override bool OnHitEffect(HitInfo hit)
    {
        StopCoroutine(GlowRoutine);
        if (renderer != null)
            renderer.material.SetColor(ColourProperty, savedColor);
        if (stuckEffectRoot != null)
            for (int i = stuckEffectRoot.childCount - 1; i >= 0; i--)
            {
                Transform child = stuckEffectRoot.GetChild(i);
                child.parent = null;
                Destroy(child.gameObject);
            }
        return true;
    }
}
