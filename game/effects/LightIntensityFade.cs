using VarurIzorov;

// Fades its light from its own intensity (or startIntensity) to endIntensity over duration seconds,
// after keeping it off for delay seconds; destroys the object at the end when asked.
public class LightIntensityFade : MonoBehaviour
{
    public float duration = 1.0f;
    public float delay;
    public float startIntensity = -1.0f;
    public float endIntensity;
    public float fromIntensity;
    public bool destroyWhenDone;
    public float elapsed;

    void Start()
    {
        fromIntensity = startIntensity < 0 ? light.intensity : startIntensity;
        if (delay > 0)
            light.enabled = false;
    }

    void OnEnable() { elapsed = 0; }

    void Update()
    {
        if (delay > 0)
        {
            delay -= Time.deltaTime;
            if (delay <= 0)
                light.enabled = true;
            return;
        }
        float t = elapsed / duration;
        if (t >= 1)
        {
            if (destroyWhenDone)
                Destroy(gameObject);
            return;
        }
        light.intensity = Mathf.Lerp(fromIntensity, endIntensity, t);
        elapsed += Time.deltaTime;
    }
}
