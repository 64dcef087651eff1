using VarurIzorov;

// Adapts the frame to its average brightness: the frame is reduced to one averaged pixel, blended over
// time into a two-slot history at the same speed at any frame rate, and the composite draws the frame
// by the adapted average.
public class AdaptiveAverageEffect : MonoBehaviour
{
    // Hidden, not saved with the scene and not editable.
    const HideFlags ObjectHideFlags = (HideFlags)13;
    const float ReferenceFrameRate = 30;

    RenderTexture[] history = new RenderTexture[2];
    public Shader firstPassShader;
    Material firstPassMaterial;
    public Shader reductionShader;
    Material reductionMaterial;
    public Shader adaptationShader;
    Material adaptationMaterial;
    public Shader compositeShader;
    Material compositeMaterial;
    public float adaptationSpeed = 0.02f;
    public float lowestAverage = 0.2f;
    public float highestAverage = 0.6f;
    int currentIndex;

    static Material Made(ref Material material, Shader shader)
    {
        if (material == null)
        {
            material = new Material(shader);
            material.hideFlags = ObjectHideFlags;
        }
        return material;
    }

    void Start()
    {
        if (!SystemInfo.supportsImageEffects || !adaptationShader.isSupported || !compositeShader.isSupported ||
            !firstPassShader.isSupported || !reductionShader.isSupported)
            enabled = false;
    }

    void OnEnable()
    {
        for (int i = 0; i < history.Length; ++i)
            if (history[i] == null)
            {
                history[i] = new RenderTexture(1, 1, 32);
                history[i].hideFlags = ObjectHideFlags;
            }
    }

    void OnDisable()
    {
        for (int i = 0; i < history.Length; ++i)
        {
            DestroyImmediate(history[i]);
            history[i] = null;
        }
        foreach (Material material in new[] { firstPassMaterial, reductionMaterial, adaptationMaterial,
                                              compositeMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    // The share of the new average taken this frame: adaptationSpeed a frame at 30 frames a second.
    public static float AdaptationRate(float speed, float deltaTime)
    {
        return Mathf.Clamp(1 - Mathf.Pow(1 - speed, ReferenceFrameRate * deltaTime), 0.01f, 1);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        RenderTexture reduced = RenderTexture.GetTemporary(source.width, source.height, 0);
        Graphics.Blit(source, reduced, Made(ref firstPassMaterial, firstPassShader));
        while (reduced.width > 1 || reduced.height > 1)
        {
            RenderTexture next =
                RenderTexture.GetTemporary(Mathf.Max(reduced.width / 2, 1), Mathf.Max(reduced.height / 2, 1), 0);
            Graphics.Blit(reduced, next, Made(ref reductionMaterial, reductionShader));
            RenderTexture.ReleaseTemporary(reduced);
            reduced = next;
        }
        UpdateHistory(reduced);
        Material composite = Made(ref compositeMaterial, compositeShader);
        composite.SetTexture("_HistoryTex", history[currentIndex]);
        Graphics.Blit(source, destination, composite);
        RenderTexture.ReleaseTemporary(reduced);
    }

    void UpdateHistory(RenderTexture average)
    {
        int previous = currentIndex;
        currentIndex = (currentIndex + 1) % 2;
        Material adaptation = Made(ref adaptationMaterial, adaptationShader);
        adaptation.SetTexture("_CurrentTex", average);
        adaptation.SetVector("_Adaptation", new Vector4(AdaptationRate(adaptationSpeed, Time.deltaTime), lowestAverage,
                                                        highestAverage, 0));
        Graphics.Blit(history[previous], history[currentIndex], adaptation);
    }
}
