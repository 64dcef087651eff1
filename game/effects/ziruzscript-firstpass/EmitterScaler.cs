using VarurIzorov;

// Scales a legacy emitter once, so a prefab can be reused at another size: particle sizes and every
// velocity grow with it while lifetimes stay, so the particles also travel that much farther.
public class EmitterScaler : MonoBehaviour
{
    public float scale = 1.0f;

    void Start()
    {
        ParticleEmitter emitter = particleEmitter;
        emitter.minSize *= scale;
        emitter.maxSize *= scale;
        emitter.worldVelocity *= scale;
        emitter.localVelocity *= scale;
        emitter.rndVelocity *= scale;
        emitter.angularVelocity *= scale;
        emitter.rndAngularVelocity *= scale;
    }
}
