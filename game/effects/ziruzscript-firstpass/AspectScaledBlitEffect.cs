using VarurIzorov;

// Draws the frame through its shader with an offset of amountX and amountY scaled to the frame's
// aspect, so the shift looks the same on every screen shape.
public class AspectScaledBlitEffect : ImageEffectScriptBase
{
    const float AmountScale = 0.15625f;

    public Shader shiftShader;
    Material shiftMaterial;
    public float amountX = 0.05f;
    public float amountY = 0.05f;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        shiftMaterial = ValidateAndObtainMaterial(shiftShader, shiftMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (shiftMaterial != null)
            DestroyImmediate(shiftMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || shiftMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        double aspect = (double)source.width / source.height;
        var amount = new Vector4((float)(amountX * aspect * AmountScale), amountY * AmountScale,
                                 (float)(amountX * aspect * AmountScale), amountY * AmountScale);
        shiftMaterial.SetVector("_Amount", amount);
        Graphics.Blit(source, destination, shiftMaterial);
    }
}
