using VarurIzorov;

// Depth of field in layers: the background blurred at medium and low resolution and mixed in by each
// pixel's circle of confusion, an optional foreground blurred over what lies behind it, and optional
// bokeh sprites, one quad per bright low-resolution pixel, sized by its circle.
public class DepthRangeEffect : ImageEffectScriptBase
{
    const int SmoothDownsamplePass = 6;
    const float BokehExtraBlur = 2.0f;
    const float Tiny = 1.1754944e-38f;
    const int BackgroundBokeh = 1, ForegroundBokeh = 2;

    public Transform focusTransform;
    public Shader blurShader;
    Material blurMaterial;
    public Shader focusShader;
    Material focusMaterial;
    public Shader bokehShader;
    public Texture2D bokehTexture;
    Material bokehMaterial;
    public RenderTexture foregroundTexture;
    public RenderTexture mediumTexture;
    public RenderTexture finalTexture;
    public RenderTexture lowTexture;
    public RenderTexture bokehSprites;
    public RenderTexture bokehSource;
    public int quality = 1;
    public int resolution = 4;
    public bool simpleMode = true;
    public float focalPoint = 1.0f;
    public float smoothness = 0.5f;
    public float focalZDistance;
    public float zStartCurve = 1.0f;
    public float zEndCurve = 1.0f;
    public float startCurve = 2.0f;
    public float endCurve = 2.0f;
    public float focalDepth = 0.1f;
    public float focalSize;
    public int blurriness = 2;
    public float maximumBlurSpread = 1.75f;
    public float foregroundExtrude = 1.15f;
    public bool visualise;
    public int bokehDestination = BackgroundBokeh;
    public float aspect;
    public float baseStep;
    public bool bokeh;
    public bool bokehSupported = true;
    public float bokehScale = 2.4f;
    public float bokehIntensity = 0.15f;
    public float bokehThresholdContrast = 0.1f;
    public float bokehThresholdLuminance = 0.55f;
    public int bokehDownsample = 1;

    public override void OnEnable() { camera.depthTextureMode |= (DepthTextureMode)1; }

    void OnDisable()
    {
        QuadMeshBuilder.ReleaseCachedMeshes();
        foreach (Material material in new[] { blurMaterial, focusMaterial, bokehMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        blurMaterial = ValidateAndObtainMaterial(blurShader, blurMaterial);
        focusMaterial = ValidateAndObtainMaterial(focusShader, focusMaterial);
        bokehSupported = bokehShader != null && bokehShader.isSupported;
        if (bokeh && bokehSupported && bokehShader != null)
            bokehMaterial = ValidateAndObtainMaterial(bokehShader, bokehMaterial);
        return ReportSupport();
    }

    // The viewport depth of a point at the distance ahead, as a share of the clip range.
    public float NormalizedFocusDepth(float distance)
    {
        Transform view = camera.transform;
        float near = camera.nearClipPlane, far = camera.farClipPlane;
        return camera.WorldToViewportPoint((distance - near) * view.forward + view.position).z / (far - near);
    }

    // 1 / x kept finite: a focus on the near plane has curves of 0, which would hand the shader infinities.
    static float Inverse(float x)
    {
        double inverse = 1.0 / x;
        return (float)System.Math.Max(-float.MaxValue, System.Math.Min(float.MaxValue, inverse));
    }

    // The working resolutions' dividers of the medium and the low layer.
    public static void Dividers(int resolution, out int divider, out int lowDivider)
    {
        divider = resolution == 3 || resolution == 4 ? 2 : 1;
        lowDivider = resolution == 2 || resolution == 4 ? divider * 2 : divider;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || blurMaterial == null || focusMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        smoothness = Mathf.Max(smoothness, 0.1f);
        bokeh = bokeh && bokehSupported && bokehMaterial != null;
        float amp = bokeh ? BokehExtraBlur : 1.0f;
        bool foregroundBlur = quality > 1;
        float near = camera.nearClipPlane, far = camera.farClipPlane;
        float s = focalSize / (far - near);
        if (simpleMode)
        {
            focalDepth = focusTransform != null ? camera.WorldToViewportPoint(focusTransform.position).z / far
                                                : NormalizedFocusDepth(focalPoint);
            startCurve = endCurve = focalDepth * smoothness;
        }
        else
        {
            focalDepth = focusTransform != null ? camera.WorldToViewportPoint(focusTransform.position).z / far
                                                : NormalizedFocusDepth(focalZDistance);
            startCurve = zStartCurve;
            endCurve = zEndCurve;
        }
        foregroundBlur = foregroundBlur && focalPoint > near + Tiny;
        aspect = (float)source.width / source.height;
        baseStep = BlurTemporaries.BaseStep;
        focusMaterial.SetFloat("_ForegroundBlurExtrude", foregroundExtrude);
        focusMaterial.SetVector("_CurveParams",
                                simpleMode ? new Vector4(Inverse(startCurve), Inverse(endCurve), s * 0.5f, focalDepth)
                                           : new Vector4(startCurve, endCurve, s * 0.5f, focalDepth));
        focusMaterial.SetVector("_InvRenderTargetSize", new Vector4(1.0f / source.width, 1.0f / source.height, 0, 0));

        int divider, lowDivider;
        Dividers(resolution, out divider, out lowDivider);
        AllocateTargets(source, foregroundBlur, divider, lowDivider);

        // The circle of confusion goes into the frame's alpha through a copy: a pass must not sample
        // the texture it writes.
        WriteInPlace(source, 3);
        Downsample(source, mediumTexture);
        BlurBackground(mediumTexture, mediumTexture, 1, 4, maximumBlurSpread);
        bool backgroundBokeh = bokeh && (bokehDestination & BackgroundBokeh) != 0;
        if (backgroundBokeh)
        {
            focusMaterial.SetVector("_BokehThreshold",
                                    new Vector4(bokehThresholdContrast, bokehThresholdLuminance, 0.95f, 0));
            Graphics.Blit(mediumTexture, bokehSource, focusMaterial, 11);
            Graphics.Blit(mediumTexture, lowTexture);
            BlurBackground(lowTexture, lowTexture, blurriness, 0, maximumBlurSpread * amp);
        }
        else
        {
            Downsample(mediumTexture, lowTexture);
            BlurBackground(lowTexture, lowTexture, blurriness, 0, maximumBlurSpread);
        }
        blurMaterial.SetTexture("_TapLow", lowTexture);
        blurMaterial.SetTexture("_TapMedium", mediumTexture);
        Graphics.Blit(null, finalTexture, blurMaterial, 3);
        if (backgroundBokeh)
            SplatBrightPixels(bokehSource, bokehSprites, finalTexture);

        focusMaterial.SetTexture("_TapLowBackground", finalTexture);
        focusMaterial.SetTexture("_TapMedium", mediumTexture);
        Graphics.Blit(source, foregroundBlur ? foregroundTexture : destination, focusMaterial, visualise ? 2 : 0);
        if (foregroundBlur)
        {
            Graphics.Blit(foregroundTexture, source, focusMaterial, 5);
            Downsample(source, mediumTexture);
            BlurForeground(mediumTexture, mediumTexture, 1, 2, maximumBlurSpread);
            bool foregroundBokeh = bokeh && (bokehDestination & ForegroundBokeh) != 0;
            if (foregroundBokeh)
            {
                focusMaterial.SetVector("_BokehThreshold",
                                        new Vector4(bokehThresholdContrast * 0.5f, bokehThresholdLuminance, 0, 0));
                Graphics.Blit(mediumTexture, bokehSource, focusMaterial, 11);
                Graphics.Blit(mediumTexture, lowTexture);
                BlurForeground(lowTexture, lowTexture, blurriness, 1, maximumBlurSpread * amp);
            }
            else
                BlurForeground(mediumTexture, lowTexture, blurriness, 1, maximumBlurSpread);
            Graphics.Blit(lowTexture, finalTexture);
            focusMaterial.SetTexture("_TapLowForeground", finalTexture);
            Graphics.Blit(source, destination, focusMaterial, visualise ? 1 : 4);
            if (foregroundBokeh)
                SplatBrightPixels(bokehSource, bokehSprites, destination);
        }
        ReleaseTargets();
    }

    void WriteInPlace(RenderTexture target, int pass)
    {
        RenderTexture copy = BlurTemporaries.Divided(target, 1);
        Graphics.Blit(target, copy, focusMaterial, pass);
        Graphics.Blit(copy, target);
        RenderTexture.ReleaseTemporary(copy);
    }

    void Downsample(RenderTexture from, RenderTexture to)
    {
        focusMaterial.SetVector("_InvRenderTargetSize", new Vector4(1.0f / to.width, 1.0f / to.height, 0, 0));
        Graphics.Blit(from, to, focusMaterial, SmoothDownsamplePass);
    }

    void BlurForeground(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        blurMaterial.SetTexture("_Source", from);
        BlurBackground(from, to, iterations, pass, spread);
    }

    // From and to may be the same texture: every step reads one and writes the other.
    void BlurBackground(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        RenderTexture t = RenderTexture.GetTemporary(to.width, to.height, 0);
        if (iterations < 2)
        {
            Offsets(0, spread * baseStep);
            Graphics.Blit(from, t, blurMaterial, pass);
            Offsets(spread / aspect * baseStep, 0);
            Graphics.Blit(t, to, blurMaterial, pass);
        }
        else
        {
            FourWayBlur(from, to, pass, spread, t);
            if (iterations > 2)
            {
                Offsets(0, spread * baseStep);
                Graphics.Blit(to, t, blurMaterial, pass);
                Offsets(spread / aspect * baseStep, 0);
                Graphics.Blit(t, to, blurMaterial, pass);
            }
        }
        RenderTexture.ReleaseTemporary(t);
    }

    void FourWayBlur(RenderTexture from, RenderTexture to, int pass, float spread, RenderTexture t)
    {
        Offsets(0, spread * baseStep);
        Graphics.Blit(from, t, blurMaterial, pass);
        Offsets(spread / aspect * baseStep, 0);
        Graphics.Blit(t, to, blurMaterial, pass);
        Offsets(spread / aspect * baseStep, spread * baseStep);
        Graphics.Blit(to, t, blurMaterial, pass);
        Offsets(spread / aspect * baseStep, -spread * baseStep);
        Graphics.Blit(t, to, blurMaterial, pass);
    }

    void Offsets(float x, float y) { blurMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(x, y, 0, 0)); }

    void SplatBrightPixels(RenderTexture info, RenderTexture scratch, RenderTexture target)
    {
        if (bokehMaterial == null)
            return;
        Mesh[] meshes = QuadMeshBuilder.MeshesForGrid(scratch.width, scratch.height);
        RenderTexture.active = scratch;
        GL.Clear(false, true, Color.clear);
        GL.PushMatrix();
        GL.LoadIdentity();
        info.filterMode = FilterMode.Point;
        float a = (float)info.width / info.height;
        float sc = 2.0f / info.width + bokehScale * maximumBlurSpread * BokehExtraBlur * baseStep;
        bokehMaterial.SetTexture("_Source", info);
        bokehMaterial.SetTexture("_MainTex", bokehTexture);
        bokehMaterial.SetVector("_ArScale", new Vector4(sc, sc * a, 0.5f, 0.5f * a));
        bokehMaterial.SetFloat(BlurTemporaries.IntensityProperty, bokehIntensity);
        bokehMaterial.SetPass(0);
        foreach (Mesh mesh in meshes)
            if (mesh != null)
                Graphics.DrawMeshNow(mesh, Matrix4x4.identity);
        GL.PopMatrix();
        Graphics.Blit(scratch, target, focusMaterial, 8);
        info.filterMode = FilterMode.Bilinear;
    }

    // The bokeh targets hold half floats where the device renders them, and the default format
    // elsewhere, where the sprites' sum is cut at 1.
    void AllocateTargets(RenderTexture source, bool foregroundBlur, int divider, int lowDivider)
    {
        foregroundTexture = foregroundBlur ? RenderTexture.GetTemporary(source.width, source.height, 0) : null;
        mediumTexture = BlurTemporaries.Divided(source, divider);
        finalTexture = BlurTemporaries.Divided(source, divider);
        lowTexture = BlurTemporaries.Divided(source, lowDivider);
        bokehSprites = bokehSource = null;
        if (bokeh)
        {
            RenderTextureFormat format =
                hdrTexturesSupported ? RenderTextureFormat.ARGBHalf : RenderTextureFormat.ARGB32;
            int d = lowDivider * Mathf.Max(bokehDownsample, 1);
            bokehSprites =
                RenderTexture.GetTemporary(Mathf.Max(1, source.width / d), Mathf.Max(1, source.height / d), 0, format);
            bokehSource = RenderTexture.GetTemporary(bokehSprites.width, bokehSprites.height, 0, format);
            bokehSprites.filterMode = bokehSource.filterMode = FilterMode.Bilinear;
            RenderTexture.active = bokehSource;
            GL.Clear(false, true, Color.clear);
        }
        foreach (RenderTexture texture in new[] { source, finalTexture, mediumTexture, lowTexture, foregroundTexture })
            if (texture != null)
                texture.filterMode = FilterMode.Bilinear;
    }

    void ReleaseTargets()
    {
        foreach (RenderTexture texture in new[] { foregroundTexture, mediumTexture, finalTexture, lowTexture,
                                                  bokehSprites, bokehSource })
            if (texture != null)
                RenderTexture.ReleaseTemporary(texture);
        foregroundTexture = mediumTexture = finalTexture = lowTexture = bokehSprites = bokehSource = null;
    }
}
