using VarurIzorov;

// Keeps a legacy emitter silent for delay seconds, lets it emit at its full rates for window more,
// then lowers both rates linearly to nothing over one second.
public class EmissionFader : MonoBehaviour
{
    public float delay;
    public float window;
    public float fadeFactor = 1.0f;
    public float baseMinEmission;
    public float baseMaxEmission;

    void Start()
    {
        ParticleEmitter emitter = particleEmitter;
        baseMinEmission = emitter.minEmission;
        baseMaxEmission = emitter.maxEmission;
        emitter.emit = false;
    }

    void Update()
    {
        ParticleEmitter emitter = particleEmitter;
        if (delay + window > 0)
            delay -= Time.deltaTime;
        if (delay <= 0 && !emitter.emit)
            emitter.emit = true;
        if (delay + window <= 0)
        {
            emitter.minEmission = baseMinEmission * fadeFactor;
            emitter.maxEmission = baseMaxEmission * fadeFactor;
            fadeFactor = Mathf.Max(fadeFactor - Time.deltaTime, 0);
        }
    }
}
