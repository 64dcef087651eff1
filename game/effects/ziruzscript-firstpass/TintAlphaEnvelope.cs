using VarurIzorov;

// Fades a renderer's grey tint in over fadeInTime, holds it, and fades it out over fadeOutTime.
public class TintAlphaEnvelope : MonoBehaviour
{
    const float ShortestFadeIn = 0.01f;

    public Renderer targetRenderer;
    public float fadeInTime = 0.1f;
    public float holdTime = 1.0f;
    public float fadeOutTime = 0.7f;
    public float elapsed;
    public float fadeOutElapsed;
    public float alpha;

    void Tint(float a) { targetRenderer.material.SetColor("_TintColor", new Color(0.5f, 0.5f, 0.5f, a)); }

    void Start()
    {
        Tint(1);
        if (fadeInTime < ShortestFadeIn)
            fadeInTime = ShortestFadeIn;
        alpha = elapsed / fadeInTime;
    }

    void Update()
    {
        elapsed += Time.deltaTime;
        if (elapsed <= fadeInTime)
        {
            alpha = elapsed / fadeInTime;
            Tint(alpha);
        }
        else if (elapsed < fadeInTime + holdTime)
            Tint(1);
        else if (elapsed < fadeInTime + holdTime + fadeOutTime)
        {
            fadeOutElapsed += Time.deltaTime;
            alpha = 1 - fadeOutElapsed / fadeOutTime;
            Tint(alpha);
        }
    }
}
