using VarurIzorov;

// Adds a glow over the frame: a tinted quarter-size copy, blurred by cone steps that reach further
// each time, added back at the glow strength.
public class TintedGlowEffect : MonoBehaviour
{
    // Hidden, not saved with the scene and not editable.
    const HideFlags MaterialHideFlags = (HideFlags)13;

    public Shader compositeShader;
    Material compositeMaterial;
    public Shader blurShader;
    Material blurMaterial;
    public Shader downsampleShader;
    Material downsampleMaterial;
    public float glowStrength = 1.5f;
    public int blurPasses = 3;
    public float tapSpread = 0.7f;
    public Color glowColour = new Color(1, 1, 1, 0);

    static Material Made(ref Material material, Shader shader)
    {
        if (material == null)
        {
            material = new Material(shader);
            material.hideFlags = MaterialHideFlags;
        }
        return material;
    }

    Material CompositeMaterial
    {
        get {
            return Made(ref compositeMaterial, compositeShader);
        }
    }

    Material BlurMaterial
    {
        get {
            return Made(ref blurMaterial, blurShader);
        }
    }

    Material DownsampleMaterial
    {
        get {
            return Made(ref downsampleMaterial, downsampleShader);
        }
    }

    void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (downsampleShader == null)
        {
            Debug.Log("The glow has no downsample shader and is switched off.");
            enabled = false;
            return;
        }
        if (!BlurMaterial.shader.isSupported)
            enabled = false;
        if (!CompositeMaterial.shader.isSupported)
            enabled = false;
        if (!DownsampleMaterial.shader.isSupported)
            enabled = false;
    }

    void OnDisable()
    {
        foreach (Material material in new[] { compositeMaterial, blurMaterial, downsampleMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    void Downsample(RenderTexture source, RenderTexture destination)
    {
        DownsampleMaterial.color = new Color(glowColour.r, glowColour.g, glowColour.b, glowColour.a / 4);
        Graphics.Blit(source, destination, DownsampleMaterial);
    }

    void ConeStep(RenderTexture source, RenderTexture destination, int iteration)
    {
        float off = 0.5f + iteration * tapSpread;
        Graphics.BlitMultiTap(source, destination, BlurMaterial, new Vector2(off, off), new Vector2(-off, off),
                              new Vector2(off, -off), new Vector2(-off, -off));
    }

    void Composite(RenderTexture source, RenderTexture destination)
    {
        CompositeMaterial.color = new Color(1, 1, 1, Mathf.Clamp01(glowStrength));
        Graphics.Blit(source, destination, CompositeMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        glowStrength = Mathf.Clamp(glowStrength, 0, 10);
        blurPasses = Mathf.Clamp(blurPasses, 0, 30);
        tapSpread = Mathf.Clamp(tapSpread, 0.5f, 1);
        // A quarter of a tiny frame is still a pixel.
        int width = Mathf.Max(1, source.width / 4), height = Mathf.Max(1, source.height / 4);
        RenderTexture a = RenderTexture.GetTemporary(width, height, 0);
        RenderTexture b = RenderTexture.GetTemporary(width, height, 0);
        Downsample(source, a);
        float boost = Mathf.Clamp01((glowStrength - 1) / 4);
        BlurMaterial.color = new Color(1, 1, 1, 0.25f + boost);
        for (int i = 0; i < blurPasses; ++i)
        {
            if (i % 2 == 0)
                ConeStep(a, b, i);
            else
                ConeStep(b, a, i);
        }
        Graphics.Blit(source, destination);
        Composite(blurPasses % 2 == 0 ? a : b, destination);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
