using VarurIzorov;

// A depth haze: the frame with its depth in alpha, blurred at half size, and mixed back so that far
// pixels take more of the blurred copy, the farthest the composite amount of it.
public class DepthMaskBlurEffect : ImageEffectScriptBase
{
    public Shader blurShader;
    Material blurMaterial;
    public Shader firstPassShader;
    Material firstPassMaterial;
    public Shader compositeShader;
    Material compositeMaterial;
    public float compositeAmount = 0.5f;
    public int iterations = 1;
    public float spread = 1.0f;

    public override bool PrepareResources()
    {
        VerifySupport(true);
        blurMaterial = ValidateAndObtainMaterial(blurShader, blurMaterial);
        firstPassMaterial = ValidateAndObtainMaterial(firstPassShader, firstPassMaterial);
        compositeMaterial = ValidateAndObtainMaterial(compositeShader, compositeMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        foreach (Material material in new[] { blurMaterial, firstPassMaterial, compositeMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || blurMaterial == null || firstPassMaterial == null || compositeMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        RenderTexture full = BlurTemporaries.Scaled(source, 1);
        RenderTexture a = BlurTemporaries.Scaled(source, 0.5f), b = BlurTemporaries.Scaled(source, 0.5f);
        float aspect = (float)source.width / source.height;
        Graphics.Blit(source, full, firstPassMaterial);
        Graphics.Blit(full, a);
        for (int i = 0; i < iterations; ++i)
            BlurTemporaries.Blur(blurMaterial, a, b, spread, aspect);
        compositeMaterial.SetTexture("_FullTex", full);
        compositeMaterial.SetTexture("_Blurred", a);
        compositeMaterial.SetFloat(BlurTemporaries.IntensityProperty, compositeAmount);
        Graphics.Blit(source, destination, compositeMaterial);
        RenderTexture.ReleaseTemporary(full);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
