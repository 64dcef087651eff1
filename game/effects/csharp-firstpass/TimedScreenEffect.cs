using System.Collections;
using VarurIzorov;

// A screen effect the game plays for a while around a tracked point: its strength starts at the
// given amount and falls linearly to zero over the duration, and then the effect switches off.
public class TimedScreenEffect : MonoBehaviour
{
    const string FadeRoutine = "FadeOut";

    public Material effectMaterial;
    public Transform target;
    public float amount = 20.0f;
    public float baseLevel = 1.0f;
    public Vector3 offset = Vector3.zero;
    public bool isEffectSupported;

    void Start()
    {
        effectMaterial.SetFloat("_BaseLevel", baseLevel);
        isEffectSupported = CheckSupport();
        enabled = false;
    }

    public bool CheckSupport()
    {
        bool imageEffects = SystemInfo.supportsImageEffects;
        bool shader = effectMaterial.shader.isSupported;
        return imageEffects && shader;
    }

    // Starts (or starts again) the effect around target, offset in the target's own orientation.
    public void Play(float duration, Transform target, Vector3 offset, float amount)
    {
        enabled = true;
        this.target = target;
        this.offset = offset;
        this.amount = amount;
        StopCoroutine(FadeRoutine);
        StartCoroutine(FadeRoutine, duration);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // Without a point to draw around, the frame goes on unchanged.
        if (target == null || !isEffectSupported)
        {
            Graphics.Blit(source, destination);
            return;
        }
        effectMaterial.SetFloat("_Strength", amount);
        Vector3 point = target.position + target.rotation * offset;
        Vector3 screen = Camera.main.WorldToScreenPoint(point);
        effectMaterial.SetVector("_ScreenPosition",
                                 new Vector4(screen.x / Screen.width, screen.y / Screen.height, 0, 0));
        Graphics.Blit(source, destination, effectMaterial);
    }

    IEnumerator FadeOut(float duration)
    {
        float elapsed = 0;
        float start = amount;
        while (elapsed < duration)
        {
            amount = Mathf.Lerp(start, 0, elapsed / duration);
            yield return null;
            elapsed += Time.deltaTime;
        }
        enabled = false;
    }
}
