using VarurIzorov;

// Depth of field toward the far plane: a circle of confusion from each pixel's distance to the focal
// plane, an optionally blurred foreground, and one reduced blur of the frame mixed in by it.
public class FarPlaneDepthEffect : ImageEffectScriptBase
{
    const float BaseStep = 1.0f / 512;
    const float Tiny = 1.1754944e-38f;
    const string ForegroundProperty = "_FgTex";

    public Shader focusShader;
    Material focusMaterial;
    public int downsample = 2;
    public int blurIterations = 2;
    public bool foregroundBlur = true;
    public int foregroundIterations = 2;
    public float spread = 1.5f;
    public float focalDistance = 30.0f;
    public float focalSize = 1.65f;
    public bool visualise;
    public Vector4 focalCurve;

    public override bool PrepareResources()
    {
        VerifySupport(true);
        focusMaterial = ValidateAndObtainMaterial(focusShader, focusMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (focusMaterial != null)
            DestroyImmediate(focusMaterial);
    }

    void Blur(RenderTexture a, RenderTexture b, float step, float aspect, int pass)
    {
        focusMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(0, step * BaseStep, 0, 0));
        Graphics.Blit(a, b, focusMaterial, pass);
        focusMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(step / aspect * BaseStep, 0, 0, 0));
        Graphics.Blit(b, a, focusMaterial, pass);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || focusMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        downsample = Mathf.Clamp(downsample, 1, 4);
        blurIterations = Mathf.Clamp(blurIterations, 0, 4);
        Transform view = camera.transform;
        float f = camera.WorldToViewportPoint(view.forward * focalDistance + view.position).z / camera.farClipPlane;
        focalCurve = new Vector4(Mathf.Min(f - Tiny, 0), f, Mathf.Max(f + Tiny, 1), focalSize * f);
        focusMaterial.SetVector("_CurveParams", focalCurve);
        RenderTexture a = BlurTemporaries.Scaled(source, 1), b = BlurTemporaries.Scaled(source, 1);
        RenderTexture c = BlurTemporaries.Divided(source, downsample), d = BlurTemporaries.Divided(source, downsample);
        float aspect = (float)source.width / source.height;
        focusMaterial.SetTexture(ForegroundProperty, a);
        if (foregroundBlur)
        {
            Graphics.Blit(source, a, focusMaterial, 0);
            Graphics.Blit(a, c);
            for (int i = 0; i < foregroundIterations; ++i)
                Blur(c, d, spread * 0.75f, aspect, 3);
            Graphics.Blit(c, b, focusMaterial, 7);
        }
        else
        {
            // The foreground is none; it is cleared apart from A, which the next pass writes.
            RenderTexture.active = b;
            GL.Clear(false, true, Color.clear);
        }
        focusMaterial.SetTexture(ForegroundProperty, b);
        Graphics.Blit(source, a, focusMaterial, 5);
        focusMaterial.SetTexture(ForegroundProperty, a);
        Graphics.Blit(source, d);
        for (int i = 0; i < blurIterations; ++i)
            Blur(d, c, spread, aspect, 6);
        focusMaterial.SetTexture("_Blurred", d);
        Graphics.Blit(source, destination, focusMaterial, visualise ? 4 : 1);
        foreach (RenderTexture taken in new[] { a, b, c, d })
            RenderTexture.ReleaseTemporary(taken);
    }
}
