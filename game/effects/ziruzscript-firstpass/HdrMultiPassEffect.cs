using VarurIzorov;

// The full bloom: the frame's bright parts at a quarter size, blurred several times at growing
// spreads, optionally with ghost or stretched lens flares added, composited over the frame by the
// chosen blend, on half-float targets where the frame is HDR.
public class HdrMultiPassEffect : ImageEffectScriptBase
{
    const int HalfFloatFormat = 2;
    const int DefaultFormat = 7;
    const int HdrCompositePass = 1;
    const int DownsamplePass = 2;
    const int MaskPass = 3;

    public Texture flareMask;
    public Shader lensFlareShader;
    Material lensFlareMaterial;
    public Shader vignetteShader;
    Material vignetteMaterial;
    public Shader blurShader;
    Material blurMaterial;
    public Shader additiveShader;
    Material additiveMaterial;
    public Shader screenBlendShader;
    Material screenBlendMaterial;
    public Shader flareStretchShader;
    Material flareStretchMaterial;
    public Shader brightPassShader;
    Material brightPassMaterial;
    public int blendMode = 1;
    public int hdrMode;
    public bool hdr;
    public float spreadScale = 1.5f;
    public float maskAmount = 0.5f;
    public float bloomStrength = 1.0f;
    public float bloomCutoff = 0.5f;
    public int bloomPasses = 2;
    public bool flaresEnabled;
    public int flareBlurIterations = 2;
    public int flareStyle = 1;
    public float stretchWidth = 3.5f;
    public float flareGain = 1.0f;
    public float flareCutoff = 0.3f;
    public Color flareColourA = new Color(0.4f, 0.4f, 0.8f, 0.75f);
    public Color flareColourB = new Color(0.4f, 0.8f, 0.8f, 0.75f);
    public Color flareColourC = new Color(0.8f, 0.4f, 0.8f, 0.75f);
    public Color flareColourD = new Color(0.8f, 0.4f, 0, 0.75f);

    public override bool PrepareResources()
    {
        VerifySupport(false);
        lensFlareMaterial = ValidateAndObtainMaterial(lensFlareShader, lensFlareMaterial);
        vignetteMaterial = ValidateAndObtainMaterial(vignetteShader, vignetteMaterial);
        blurMaterial = ValidateAndObtainMaterial(blurShader, blurMaterial);
        additiveMaterial = ValidateAndObtainMaterial(additiveShader, additiveMaterial);
        screenBlendMaterial = ValidateAndObtainMaterial(screenBlendShader, screenBlendMaterial);
        flareStretchMaterial = ValidateAndObtainMaterial(flareStretchShader, flareStretchMaterial);
        brightPassMaterial = ValidateAndObtainMaterial(brightPassShader, brightPassMaterial);
        return ReportSupport();
    }

    Material[] Materials
    {
        get {
            return new[] { lensFlareMaterial,   vignetteMaterial,     blurMaterial,      additiveMaterial,
                           screenBlendMaterial, flareStretchMaterial, brightPassMaterial };
        }
    }

    void OnDisable()
    {
        foreach (Material material in Materials)
            if (material != null)
                DestroyImmediate(material);
    }

    void ThresholdPass(float threshold, float mask, RenderTexture from, RenderTexture to)
    {
        brightPassMaterial.SetVector("_Threshold",
                                     new Vector4(threshold, hdr ? 1 : BlurTemporaries.ThresholdScale(threshold), 0, 0));
        brightPassMaterial.SetFloat("_MaskAmount", mask);
        Graphics.Blit(from, to, brightPassMaterial);
    }

    void AddTo(float intensity, RenderTexture from, RenderTexture to)
    {
        additiveMaterial.SetFloat(BlurTemporaries.IntensityProperty, intensity);
        Graphics.Blit(from, to, additiveMaterial);
    }

    void DrawFlares(RenderTexture from, RenderTexture to)
    {
        lensFlareMaterial.SetVector("_FlareColorA", flareColourA * flareGain);
        lensFlareMaterial.SetVector("_FlareColorB", flareColourB * flareGain);
        lensFlareMaterial.SetVector("_FlareColorC", flareColourC * flareGain);
        lensFlareMaterial.SetVector("_FlareColorD", flareColourD * flareGain);
        Graphics.Blit(from, to, lensFlareMaterial);
    }

    void ApplyMask(float amount, RenderTexture from, RenderTexture to)
    {
        if (flareMask != null)
        {
            screenBlendMaterial.SetTexture("_ColorBuffer", flareMask);
            Graphics.Blit(from, to, screenBlendMaterial, MaskPass);
        }
        else
        {
            vignetteMaterial.SetFloat("_Vignette", amount);
            Graphics.Blit(from, to, vignetteMaterial);
        }
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || System.Array.Exists(Materials, m => m == null))
        {
            Graphics.Blit(source, destination);
            return;
        }
        if (hdrMode == 0)
            hdr = (int)source.format == HalfFloatFormat && camera.hdr;
        else
            hdr = hdrMode == 1;
        hdr = hdr && hdrTexturesSupported;
        int compositePass = hdr ? HdrCompositePass : blendMode;
        var format = (RenderTextureFormat)(hdr ? HalfFloatFormat : DefaultFormat);

        RenderTexture half =
            RenderTexture.GetTemporary(Mathf.Max(1, source.width / 2), Mathf.Max(1, source.height / 2), 0, format);
        int qw = Mathf.Max(1, source.width / 4), qh = Mathf.Max(1, source.height / 4);
        RenderTexture q0 = RenderTexture.GetTemporary(qw, qh, 0, format);
        RenderTexture q1 = RenderTexture.GetTemporary(qw, qh, 0, format);
        RenderTexture q2 = RenderTexture.GetTemporary(qw, qh, 0, format);
        float aspect = (float)source.width / source.height;
        float step = BlurTemporaries.BaseStep;

        Graphics.Blit(source, half, screenBlendMaterial, DownsamplePass);
        Graphics.Blit(half, q0, screenBlendMaterial, DownsamplePass);
        RenderTexture.ReleaseTemporary(half);
        ThresholdPass(bloomCutoff, maskAmount, q0, q1);

        bloomPasses = Mathf.Max(bloomPasses, 1);
        for (int i = 0; i < bloomPasses; ++i)
        {
            float s = (1 + i * 0.5f) * spreadScale;
            blurMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(0, s * step, 0, 0));
            Graphics.Blit(i == 0 ? q1 : q0, q2, blurMaterial);
            blurMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(s / aspect * step, 0, 0, 0));
            Graphics.Blit(q2, q0, blurMaterial);
        }

        if (flaresEnabled)
        {
            if (flareStyle == 0)
            {
                ThresholdPass(flareCutoff, 0, q0, q2);
                ApplyMask(0.975f, q2, q1);
                DrawFlares(q1, q0);
            }
            else
            {
                flareStretchMaterial.SetVector("_Threshold",
                                               new Vector4(flareCutoff, BlurTemporaries.ThresholdScale(flareCutoff), 0,
                                                           0));
                flareStretchMaterial.SetVector("_Tint", flareColourA * flareColourA.a * flareGain);
                Graphics.Blit(q2, q1, flareStretchMaterial, 2);
                Graphics.Blit(q1, q2, flareStretchMaterial, 3);
                flareStretchMaterial.SetVector(BlurTemporaries.OffsetsProperty,
                                               new Vector4(spreadScale / aspect * step, 0, 0, 0));
                flareStretchMaterial.SetFloat("_StretchWidth", stretchWidth);
                Graphics.Blit(q2, q1, flareStretchMaterial, 1);
                flareStretchMaterial.SetFloat("_StretchWidth", 2 * stretchWidth);
                Graphics.Blit(q1, q2, flareStretchMaterial, 1);
                flareStretchMaterial.SetFloat("_StretchWidth", 4 * stretchWidth);
                Graphics.Blit(q2, q1, flareStretchMaterial, 1);
                for (int i = 0; i < flareBlurIterations; ++i)
                {
                    blurMaterial.SetVector(BlurTemporaries.OffsetsProperty,
                                           new Vector4(2 * stretchWidth / aspect * step, 0, 0, 0));
                    Graphics.Blit(q1, q2, blurMaterial);
                    blurMaterial.SetVector(BlurTemporaries.OffsetsProperty,
                                           new Vector4(2 * stretchWidth / aspect * step, 0, 0, 0));
                    Graphics.Blit(q2, q1, blurMaterial);
                }
                if (flareStyle != 1)
                {
                    ApplyMask(1.0f, q1, q2);
                    DrawFlares(q2, q1);
                }
            }
            if (flareStyle != 0)
                AddTo(1.0f, q1, q0);
        }

        screenBlendMaterial.SetFloat(BlurTemporaries.IntensityProperty, bloomStrength);
        screenBlendMaterial.SetTexture("_ColorBuffer", source);
        Graphics.Blit(q0, destination, screenBlendMaterial, compositePass);
        RenderTexture.ReleaseTemporary(q0);
        RenderTexture.ReleaseTemporary(q1);
        RenderTexture.ReleaseTemporary(q2);
    }
}
