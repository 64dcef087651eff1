using VarurIzorov;

// Blends an overlay texture over the frame at an intensity, in the way the chosen pass of its shader
// blends.
public class SinglePassEffect : ImageEffectScriptBase
{
    public Texture overlayTexture;
    public Shader overlayShader;
    Material overlayMaterial;
    public int pass = 3;
    public float intensity = 1.0f;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        overlayMaterial = ValidateAndObtainMaterial(overlayShader, overlayMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (overlayMaterial != null)
            DestroyImmediate(overlayMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || overlayMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        overlayMaterial.SetFloat("_Intensity", intensity);
        overlayMaterial.SetTexture("_Overlay", overlayTexture);
        Graphics.Blit(source, destination, overlayMaterial, pass);
    }
}
