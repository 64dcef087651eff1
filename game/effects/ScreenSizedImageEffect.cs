using VarurIzorov;

// The game's glow: the bright parts of the frame, thresholded into a target a divisor smaller, blurred
// there and added back over the frame. The game switches it on and off; it runs only on the top
// quality tier and where the screen divides evenly by the divisor, and copies the frame otherwise.
public class ScreenSizedImageEffect : MonoBehaviour
{
    const int TopQualityTier = 3;
    // Not saved with the scene.
    const HideFlags TargetHideFlags = (HideFlags)4;
    const int CompositePass = 0;
    const int BrightPass = 1;
    const int BlurPass = 2;
    // The blur's side taps, in texels of a quarter-size target.
    const float BlurReach = 4.0f / 3.0f;

    public Material glowMaterial;
    RenderTexture targetA;
    RenderTexture targetB;
    public float gain = 0.22f;
    public float threshold = 0.25f;
    public float spread = 1.0f;
    public bool extraBlurPass;
    public bool isActiveSupported;
    public int divisor = 4;
    public Vector4 parameters = Vector4.zero;
    public Vector4 offsetsA = Vector4.zero;
    public Vector4 offsetsB = Vector4.zero;

    public void SetActive(bool on)
    {
        if (!on)
        {
            enabled = false;
            return;
        }
        enabled = true;
        isActiveSupported = false;
        if (!CheckSupport())
        {
            enabled = false;
            return;
        }
        parameters.z = threshold;
        parameters.w = NormalisedGain(gain, threshold);
        glowMaterial.SetVector("_Parameters", parameters);
    }

    // gain / (1 - threshold), kept finite: a threshold of 1 would hand the shader an infinity.
    public static float NormalisedGain(float gain, float threshold)
    {
        double w = gain / (1.0 - threshold);
        if (double.IsNaN(w))
            return 0;
        return (float)System.Math.Max(-float.MaxValue, System.Math.Min(float.MaxValue, w));
    }

    public bool CheckSupport()
    {
        isActiveSupported =
            SystemInfo.supportsImageEffects && SystemInfo.supportsRenderTextures && glowMaterial.shader.isSupported;
        if (QualityManager.Instance.Level != TopQualityTier)
            isActiveSupported = false;
        if (Screen.width % divisor != 0 || Screen.height % divisor != 0)
            isActiveSupported = false;
        return isActiveSupported;
    }

    void OnDisable()
    {
        if (targetA != null)
            DestroyImmediate(targetA);
        if (targetB != null)
            DestroyImmediate(targetB);
        targetA = null;
        targetB = null;
    }

    // The two targets at the screen's size over the divisor (one pixel at least), made again after the
    // screen has changed size.
    void EnsureTargets()
    {
        int width = System.Math.Max(1, Screen.width / divisor), height = System.Math.Max(1, Screen.height / divisor);
        targetA = EnsureTarget(targetA, width, height);
        targetB = EnsureTarget(targetB, width, height);
    }

    static RenderTexture EnsureTarget(RenderTexture target, int width, int height)
    {
        if (target != null && target.width == width && target.height == height)
            return target;
        if (target != null)
            DestroyImmediate(target);
        target = new RenderTexture(width, height, 0);
        target.hideFlags = TargetHideFlags;
        return target;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!isActiveSupported)
        {
            Graphics.Blit(source, destination);
            return;
        }
        EnsureTargets();
        // Every read of the frame lands on a texel's centre (the bright pass's taps sit 1.5 texels
        // either side of a target pixel's centre, four texels across), where filtering adds nothing:
        // read unfiltered, it costs a software rasteriser a quarter of the texel fetches.
        FilterMode filtering = source.filterMode;
        source.filterMode = FilterMode.Point;
        float tx = 1.0f / source.width, ty = 1.0f / source.height;
        offsetsA = new Vector4(1.5f * tx, 1.5f * ty, -1.5f * tx, 1.5f * ty);
        offsetsB = new Vector4(-1.5f * tx, -1.5f * ty, 1.5f * tx, -1.5f * ty);
        SetOffsets(offsetsA, offsetsB);
        Graphics.Blit(source, targetB, glowMaterial, BrightPass);

        // A blur step weighs the five texels round each pixel 1, 2, 2, 2, 1 (eighths): the pixel's own
        // and one filtered tap 4/3 of a texel to each side, which lands two thirds on the nearer texel.
        tx = tx * 4 * spread;
        ty = ty * 4 * spread;
        var horizontal = new Vector4(BlurReach * tx, 0, -BlurReach * tx, 0);
        var vertical = new Vector4(0, BlurReach * ty, 0, -BlurReach * ty);
        offsetsA = horizontal;
        Blur(horizontal, targetB, targetA);
        offsetsA = vertical;
        Blur(vertical, targetA, targetB);
        if (extraBlurPass)
        {
            Blur(horizontal, targetB, targetA);
            Blur(vertical, targetA, targetB);
        }
        glowMaterial.SetTexture("_GlowTex", targetB);
        Graphics.Blit(source, destination, glowMaterial, CompositePass);
        source.filterMode = filtering;
    }

    void SetOffsets(Vector4 first, Vector4 second)
    {
        glowMaterial.SetVector("_OffsetsA", first);
        glowMaterial.SetVector("_OffsetsB", second);
    }

    void Blur(Vector4 sides, RenderTexture from, RenderTexture to)
    {
        glowMaterial.SetVector("_OffsetsA", sides);
        Graphics.Blit(from, to, glowMaterial, BlurPass);
    }
}
