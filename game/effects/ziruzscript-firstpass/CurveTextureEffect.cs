using VarurIzorov;

// Tone mapping of a high-range frame: fixed operators, a luminance curve baked into a 256 x 1 texture,
// or two that adapt to the frame's average luminance, kept between frames in a 1 x 1 half-float
// texture that starts white. Without half-float targets the effect switches itself off and the frame
// is copied.
public class CurveTextureEffect : ImageEffectScriptBase
{
    const float BakeStep = 1.0f / 255;
    // Not saved with the scene.
    const HideFlags ResourceHideFlags = (HideFlags)4;
    const string ExposureProperty = "_ExposureAdjustment";

    public AnimationCurve remapCurve;
    public Texture2D curveTexture;
    public Shader toneShader;
    Material toneMaterial;
    public RenderTexture adaptationTexture;
    public int toneOperator;
    public int adaptiveSize = 256;
    public float exposure = 1.5f;
    public float middleGrey = 0.4f;
    public float whitePoint = 2.0f;
    public float adaptationSpeed = 1.5f;

    public override bool PrepareResources()
    {
        VerifySupport(false, true);
        toneMaterial = ValidateAndObtainMaterial(toneShader, toneMaterial);
        if (toneOperator == 1 && curveTexture == null)
        {
            curveTexture = new Texture2D(256, 1, TextureFormat.ARGB32, false, true);
            curveTexture.hideFlags = ResourceHideFlags;
            curveTexture.wrapMode = TextureWrapMode.Clamp;
            curveTexture.filterMode = FilterMode.Bilinear;
        }
        return ReportSupport();
    }

    // Bakes the curve over its time range and answers 1 / that range.
    public float BakeToneCurve()
    {
        if (remapCurve == null)
            remapCurve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(2, 1));
        float range = 1;
        if (remapCurve.length > 0)
            range = remapCurve[remapCurve.length - 1].time;
        for (float t = 0; t <= 1; t += BakeStep)
        {
            float c = remapCurve.Evaluate(t * range);
            curveTexture.SetPixel((int)Mathf.Floor(t * 255), 0, new Color(c, c, c, 1));
        }
        curveTexture.Apply();
        return 1.0f / range;
    }

    public bool CreateAdaptationTexture()
    {
        if (adaptationTexture != null)
            return false;
        adaptationTexture = new RenderTexture(1, 1, 0, RenderTextureFormat.ARGBHalf);
        RenderTexture previous = RenderTexture.active;
        RenderTexture.active = adaptationTexture;
        GL.Clear(false, true, Color.white);
        adaptationTexture.hideFlags = ResourceHideFlags;
        RenderTexture.active = previous;
        return true;
    }

    void OnDisable()
    {
        if (toneMaterial != null)
            DestroyImmediate(toneMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || toneMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        exposure = Mathf.Max(exposure, 0.001f);
        switch (toneOperator)
        {
        case 0: Fixed(source, destination, exposure, 6); return;
        case 1:
            toneMaterial.SetFloat("_RangeScale", BakeToneCurve());
            toneMaterial.SetTexture("_Curve", curveTexture);
            Graphics.Blit(source, destination, toneMaterial, 4);
            return;
        case 2: Fixed(source, destination, exposure, 5); return;
        case 3: Fixed(source, destination, exposure, 8); return;
        case 4: Fixed(source, destination, 0.5f * exposure, 7); return;
        }
        Adapt(source, destination);
    }

    void Fixed(RenderTexture source, RenderTexture destination, float amount, int pass)
    {
        toneMaterial.SetFloat(ExposureProperty, amount);
        Graphics.Blit(source, destination, toneMaterial, pass);
    }

    // The halving sizes of the luminance reduction: 128 down to 1 from 256.
    public static int[] LevelSizes(int size)
    {
        var sizes = new int[(int)Mathf.Log(size, 2)];
        for (int i = 0; i < sizes.Length; ++i)
            sizes[i] = size >> (i + 1);
        return sizes;
    }

    void Adapt(RenderTexture source, RenderTexture destination)
    {
        CreateAdaptationTexture();
        RenderTexture s = RenderTexture.GetTemporary(adaptiveSize, adaptiveSize, 0, RenderTextureFormat.ARGBHalf);
        Graphics.Blit(source, s);
        int[] sizes = LevelSizes(s.width);
        var levels = new RenderTexture[sizes.Length];
        for (int i = 0; i < levels.Length; ++i)
            levels[i] = RenderTexture.GetTemporary(sizes[i], sizes[i], 0, RenderTextureFormat.ARGBHalf);
        Graphics.Blit(s, levels[0], toneMaterial, 1);
        for (int i = 0; i + 1 < levels.Length; ++i)
            if (toneOperator == 6)
                Graphics.Blit(levels[i], levels[i + 1], toneMaterial, 9);
            else
                Graphics.Blit(levels[i], levels[i + 1]);
        adaptationSpeed = Mathf.Max(adaptationSpeed, 0.001f);
        toneMaterial.SetFloat("_AdaptionSpeed", adaptationSpeed);
        toneMaterial.SetFloat("_FrameTime", Time.deltaTime);
        Graphics.Blit(levels[levels.Length - 1], adaptationTexture, toneMaterial, 2);
        middleGrey = Mathf.Max(middleGrey, 0.001f);
        toneMaterial.SetVector("_HdrParams", new Vector4(middleGrey, middleGrey, middleGrey, whitePoint * whitePoint));
        toneMaterial.SetTexture("_SmallTex", adaptationTexture);
        if (toneOperator == 5)
            Graphics.Blit(source, destination, toneMaterial, 0);
        else if (toneOperator == 6)
            Graphics.Blit(source, destination, toneMaterial, 10);
        else
        {
            Debug.LogError("The tone mapping operator " + toneOperator + " is not one of 0 to 6: the frame is copied");
            Graphics.Blit(source, destination);
        }
        foreach (RenderTexture level in levels)
            RenderTexture.ReleaseTemporary(level);
        RenderTexture.ReleaseTemporary(s);
    }
}
