using System.Collections;
using VarurIzorov;

// The monster glows up while it warns of an attack, and cools down when the attack ends.
public class TelegraphGlowEffect : EffectComponentBase
{
    const string GlowRoutine = "Glow";
    const string ColourProperty = "_GlowColor";
    const string ValueProperty = "_GlowStrength";

    public Material material;
    public Color glowColor = Color.white;
    public float glowValue = 0.8f;
    public Color savedColor;
    public float savedValue;

    public override void Start()
    {
        base.Start();
        if (renderer == null)
            return;
        material = renderer.material;
        savedColor = material.GetColor(ColourProperty);
        savedValue = material.GetFloat(ValueProperty);
    }

    public override void OnAttackWindup(Transform target, MobAttack attack)
    {
        StopCoroutine(GlowRoutine);
        StartCoroutine(GlowRoutine, 0.5f * attack.telegraphDelay);
    }

    IEnumerator Glow(float duration)
    {
        for (float t = 0f; t < duration && material != null; t += Time.deltaTime)
        {
            float f = t / duration;
            material.SetColor(ColourProperty, Color.Lerp(savedColor, glowColor * 2f, f));
            material.SetFloat(ValueProperty, Mathf.Lerp(savedValue, glowValue, f));
            yield return null;
        }
    }

    public override void OnAttackCancelled(Transform target) { Restore(); }

    public override void OnAttackFinished(Transform target, MobAttack attack) { Restore(); }

    void Restore()
    {
        StopCoroutine(GlowRoutine);
        if (material == null)
            return;
        material.SetColor(ColourProperty, savedColor);
        material.SetFloat(ValueProperty, savedValue);
    }
}
