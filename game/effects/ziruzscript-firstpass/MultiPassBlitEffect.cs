using VarurIzorov;

// A glow with a darkened rim: the frame's bright parts at a quarter size, blurred twice each way, mixed
// and added over the frame, then the edges darkened by the outer amount.
public class MultiPassBlitEffect : ImageEffectScriptBase
{
    public Shader compositeShader;
    Material compositeMaterial;
    public Shader blurShader;
    Material blurMaterial;
    public Shader outerShader;
    Material outerMaterial;
    public float intensity = 0.375f;
    public float outerAmount = 0.2f;
    public float compositeAmount = 0.1f;
    public float spread = 1.5f;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        compositeMaterial = ValidateAndObtainMaterial(compositeShader, compositeMaterial);
        blurMaterial = ValidateAndObtainMaterial(blurShader, blurMaterial);
        outerMaterial = ValidateAndObtainMaterial(outerShader, outerMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        foreach (Material material in new[] { compositeMaterial, blurMaterial, outerMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || compositeMaterial == null || blurMaterial == null || outerMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        RenderTexture full = BlurTemporaries.Scaled(source, 1), half = BlurTemporaries.Scaled(source, 0.5f);
        RenderTexture a = BlurTemporaries.Scaled(source, 0.25f), b = BlurTemporaries.Scaled(source, 0.25f);
        float aspect = (float)source.width / source.height;
        Graphics.Blit(source, half, outerMaterial, 0);
        Graphics.Blit(half, a);
        for (int i = 0; i < 2; ++i)
            BlurTemporaries.Blur(blurMaterial, a, b, spread, aspect);
        compositeMaterial.SetFloat(BlurTemporaries.IntensityProperty, intensity);
        compositeMaterial.SetFloat("_Amount", compositeAmount);
        compositeMaterial.SetTexture("_Blurred", a);
        Graphics.Blit(source, full, compositeMaterial);
        outerMaterial.SetFloat("_Outer", outerAmount);
        Graphics.Blit(full, destination, outerMaterial, 1);
        RenderTexture.ReleaseTemporary(full);
        RenderTexture.ReleaseTemporary(half);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
