using VarurIzorov;

// A soft bloom: the frame at a quarter size, blurred once each way by the spread in texels, added back
// above a threshold at the composite amount.
public class BlurBlendEffect : ImageEffectScriptBase
{
    Material blurMaterial;
    Material compositeMaterial;
    public Shader blurShader;
    public Shader compositeShader;
    public float compositeAmount = 0.5f;
    public float threshold;
    public float spread = 1.0f;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        blurMaterial = ValidateAndObtainMaterial(blurShader, blurMaterial);
        compositeMaterial = ValidateAndObtainMaterial(compositeShader, compositeMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        foreach (Material material in new[] { blurMaterial, compositeMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || blurMaterial == null || compositeMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        RenderTexture half = BlurTemporaries.Scaled(source, 0.5f);
        RenderTexture a = BlurTemporaries.Scaled(source, 0.25f), b = BlurTemporaries.Scaled(source, 0.25f);
        Graphics.Blit(source, half);
        Graphics.Blit(half, a);
        blurMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(0, spread / a.height, 0, 0));
        Graphics.Blit(a, b, blurMaterial);
        blurMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(spread / a.width, 0, 0, 0));
        Graphics.Blit(b, a, blurMaterial);
        compositeMaterial.SetTexture("_Blurred", a);
        compositeMaterial.SetFloat(BlurTemporaries.IntensityProperty, compositeAmount);
        compositeMaterial.SetFloat("_Threshold", threshold);
        Graphics.Blit(source, destination, compositeMaterial);
        RenderTexture.ReleaseTemporary(half);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
