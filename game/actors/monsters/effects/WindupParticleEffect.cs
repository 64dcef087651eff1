using VarurIzorov;

// Particles that show while the monster winds up its named attack.
public class WindupParticleEffect : EffectComponentBase
{
    const string WindupClip = "Charge";

    public Component particleHolder;
    public ParticleEmitter emitter;
    public Renderer particleRenderer;

    public override void Start()
    {
        base.Start();
        if (particleHolder == null)
            return;
        emitter = particleHolder.GetComponent<ParticleEmitter>();
        particleRenderer = particleHolder.GetComponent<Renderer>();
        if (particleRenderer != null)
            particleRenderer.enabled = false;
    }

    public override void OnAttackWindup(Transform target, MobAttack attack)
    {
        if (attack.clip == null || attack.clip.name != WindupClip)
            return;
        if (emitter != null)
            emitter.ClearParticles();
        if (particleRenderer != null)
            particleRenderer.enabled = true;
    }

    public override void OnAttackCancelled(Transform target) { Hide(); }
    public override void OnAttackFinished(Transform target, MobAttack attack) { Hide(); }

    void Hide()
    {
        if (particleRenderer != null)
            particleRenderer.enabled = false;
    }
}
