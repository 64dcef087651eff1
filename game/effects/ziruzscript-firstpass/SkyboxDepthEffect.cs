using VarurIzorov;

// Light shafts: the sky near the sun (the far pixels of the depth texture, or where the frame shows
// the skybox) blurred outward from the sun's screen position and added or screen-blended over the frame.
public class SkyboxDepthEffect : ImageEffectScriptBase
{
    const float OffsetStep = 1.0f / 768;
    const int DepthTextureBit = 1;

    public Transform sunTransform;
    public Shader shaftsShader;
    Material shaftsMaterial;
    public Shader clearShader;
    Material clearMaterial;
    public int resolution = 1;
    public int blendMode;
    public int iterations = 2;
    public Color sunColour = Color.white;
    public float blurRadius = 2.5f;
    public float shaftIntensity = 1.15f;
    public float skyboxAlphaAmount = 0.75f;
    public float maximumRadius = 0.75f;
    public bool useDepthTexture = true;

    public override bool PrepareResources()
    {
        VerifySupport(useDepthTexture);
        shaftsMaterial = ValidateAndObtainMaterial(shaftsShader, shaftsMaterial);
        clearMaterial = ValidateAndObtainMaterial(clearShader, clearMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        foreach (Material material in new[] { shaftsMaterial, clearMaterial })
            if (material != null)
                DestroyImmediate(material);
    }

    // One to four rounds of the radial blur.
    public static int ClampIterations(int count) { return Mathf.Clamp(count, 1, 4); }

    void SetOffsets(float offset) { shaftsMaterial.SetVector("_BlurRadius4", new Vector4(offset, offset, 0, 0)); }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || shaftsMaterial == null || clearMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        if (useDepthTexture)
            camera.depthTextureMode |= (DepthTextureMode)DepthTextureBit;
        int divider = resolution == 1 ? 2 : resolution == 2 ? 1 : 4;
        Vector3 sun =
            sunTransform != null ? camera.WorldToViewportPoint(sunTransform.position) : new Vector3(0.5f, 0.5f, 0);
        int width = Mathf.Max(1, (int)(source.width / (float)divider)),
            height = Mathf.Max(1, (int)(source.height / (float)divider));
        RenderTexture blurred = RenderTexture.GetTemporary(width, height, 0);
        RenderTexture mask = RenderTexture.GetTemporary(width, height, 0);
        var sunPosition = new Vector4(sun.x, sun.y, sun.z, maximumRadius);
        shaftsMaterial.SetVector("_BlurRadius4", new Vector4(1, 1, 0, 0) * blurRadius);
        shaftsMaterial.SetVector("_SunPosition", sunPosition);
        shaftsMaterial.SetFloat("_NoSkyBoxMask", 1 - skyboxAlphaAmount);
        if (useDepthTexture)
            Graphics.Blit(source, mask, shaftsMaterial, 2);
        else
        {
            RenderTexture sky = RenderTexture.GetTemporary(source.width, source.height, 0);
            RenderTexture.active = sky;
            GL.ClearWithSkybox(false, camera);
            shaftsMaterial.SetTexture("_Skybox", sky);
            Graphics.Blit(source, mask, shaftsMaterial, 3);
            RenderTexture.ReleaseTemporary(sky);
        }
        DrawEdgeStrips(mask, clearMaterial);
        iterations = ClampIterations(iterations);
        SetOffsets(blurRadius * OffsetStep);
        shaftsMaterial.SetVector("_SunPosition", sunPosition);
        for (int i = 0; i < iterations; ++i)
        {
            Graphics.Blit(mask, blurred, shaftsMaterial, 1);
            SetOffsets(blurRadius * ((2 * i + 1) * 6.0f) / 768);
            Graphics.Blit(blurred, mask, shaftsMaterial, 1);
            SetOffsets(blurRadius * ((2 * i + 2) * 6.0f) / 768);
        }
        Color colour = sun.z < 0 ? Color.clear : sunColour * shaftIntensity;
        shaftsMaterial.SetVector("_SunColor", new Vector4(colour.r, colour.g, colour.b, colour.a));
        shaftsMaterial.SetTexture("_ColorBuffer", mask);
        Graphics.Blit(source, destination, shaftsMaterial, blendMode != 0 ? 4 : 0);
        RenderTexture.ReleaseTemporary(blurred);
        RenderTexture.ReleaseTemporary(mask);
    }
}
