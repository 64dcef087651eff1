using VarurIzorov;

// Drives a float of its renderer's material up to peak over riseTime, holds it for holdTime, then
// lets it fall at 1 / fallTime a second, without end.
public class ShaderFloatEnvelope : MonoBehaviour
{
    public float peak = 1.0f;
    public float riseTime = 1.0f;
    public float holdTime = 1.0f;
    public float fallTime = 1.0f;
    public float elapsed;
    public float value;

    protected virtual string PropertyName
    {
        get {
            return "_Intensity";
        }
    }

    void Start() { renderer.material.SetFloat(PropertyName, value); }

    void Update()
    {
        elapsed += Time.deltaTime;
        // At exactly the end of the rise neither rule holds, and the last value is set again.
        if (elapsed < riseTime)
            value = elapsed * peak * (1 / riseTime);
        if (riseTime < elapsed && elapsed < riseTime + holdTime)
            value = peak;
        if (elapsed > riseTime + holdTime)
            value = peak - (elapsed - (riseTime + holdTime)) * (1 / fallTime);
        renderer.material.SetFloat(PropertyName, value);
    }
}
