using VarurIzorov;

// Remaps each channel of the frame through curves baked into a lookup texture; optionally blends
// toward a second set of curves by depth, and replaces one colour by another.
public class CurveLookupDepthEffect : ImageEffectScriptBase
{
    const int LookupWidth = 256;
    const float BakeStep = 1.0f / 255;
    // Not saved with the scene.
    const HideFlags LookupHideFlags = (HideFlags)4;
    const int DepthTextureBit = 1;

    public AnimationCurve redChannel;
    public AnimationCurve greenChannel;
    public AnimationCurve blueChannel;
    public AnimationCurve depthCurve;
    public AnimationCurve depthRedChannel;
    public AnimationCurve depthGreenChannel;
    public AnimationCurve depthBlueChannel;
    Material simpleMaterial;
    Material depthMaterial;
    Material selectiveMaterial;
    Texture2D colourLookup;
    Texture2D depthColourLookup;
    Texture2D depthCurveLookup;
    public Shader depthShader;
    public Shader simpleShader;
    public Shader selectiveShader;
    public bool useDepth;
    public bool selective;
    public Color selectiveFrom = Color.white;
    public Color selectiveTo = Color.white;
    public int mode;
    public bool bakeOnNextFrame = true;

    public override void Start()
    {
        base.Start();
        bakeOnNextFrame = true;
    }

    static Texture2D Lookup(Texture2D lookup, int height)
    {
        if (lookup == null)
            lookup = new Texture2D(LookupWidth, height, TextureFormat.ARGB32, false, true);
        lookup.hideFlags = LookupHideFlags;
        lookup.wrapMode = TextureWrapMode.Clamp;
        return lookup;
    }

    public override bool PrepareResources()
    {
        VerifySupport(mode == 1);
        simpleMaterial = ValidateAndObtainMaterial(simpleShader, simpleMaterial);
        depthMaterial = ValidateAndObtainMaterial(depthShader, depthMaterial);
        selectiveMaterial = ValidateAndObtainMaterial(selectiveShader, selectiveMaterial);
        colourLookup = Lookup(colourLookup, 4);
        depthColourLookup = Lookup(depthColourLookup, 4);
        depthCurveLookup = Lookup(depthCurveLookup, 1);
        return ReportSupport();
    }

    // A curve's value clamped to 0..1; a missing depth curve gives the near value (or 0 for the blend).
    static float Value(AnimationCurve curve, float t, float missing)
    {
        return curve != null ? Mathf.Clamp01(curve.Evaluate(t)) : missing;
    }

    static void Grey(Texture2D lookup, int x, int row, float value)
    {
        lookup.SetPixel(x, row, new Color(value, value, value, 1));
    }

    public void BakeCurves()
    {
        if (redChannel == null || greenChannel == null || blueChannel == null)
            return;
        for (float t = 0; t <= 1; t += BakeStep)
        {
            int x = (int)Mathf.Floor(t * 255);
            float r = Value(redChannel, t, 0), g = Value(greenChannel, t, 0), b = Value(blueChannel, t, 0);
            Grey(colourLookup, x, 0, r);
            Grey(colourLookup, x, 1, g);
            Grey(colourLookup, x, 2, b);
            Grey(depthCurveLookup, x, 0, Value(depthCurve, t, 0));
            Grey(depthColourLookup, x, 0, Value(depthRedChannel, t, r));
            Grey(depthColourLookup, x, 1, Value(depthGreenChannel, t, g));
            Grey(depthColourLookup, x, 2, Value(depthBlueChannel, t, b));
        }
        colourLookup.Apply();
        depthCurveLookup.Apply();
        depthColourLookup.Apply();
    }

    public void RefreshCurves() { BakeCurves(); }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            Graphics.Blit(source, destination);
            return;
        }
        if (bakeOnNextFrame)
        {
            RefreshCurves();
            bakeOnNextFrame = false;
        }
        if (useDepth)
            camera.depthTextureMode |= (DepthTextureMode)DepthTextureBit;
        RenderTexture target = selective ? RenderTexture.GetTemporary(source.width, source.height) : destination;
        if (useDepth)
        {
            depthMaterial.SetTexture("_RgbTex", colourLookup);
            depthMaterial.SetTexture("_ZCurve", depthCurveLookup);
            depthMaterial.SetTexture("_RgbDepthTex", depthColourLookup);
            Graphics.Blit(source, target, depthMaterial);
        }
        else
        {
            simpleMaterial.SetTexture("_RgbTex", colourLookup);
            Graphics.Blit(source, target, simpleMaterial);
        }
        if (selective)
        {
            selectiveMaterial.SetColor("_FromColor", selectiveFrom);
            selectiveMaterial.SetColor("_ToColor", selectiveTo);
            Graphics.Blit(target, destination, selectiveMaterial);
            RenderTexture.ReleaseTemporary(target);
        }
    }

    void OnDisable()
    {
        foreach (Object owned in new Object[] { simpleMaterial, depthMaterial, selectiveMaterial, colourLookup,
                                                depthColourLookup, depthCurveLookup })
            if (owned != null)
                DestroyImmediate(owned);
    }
}
