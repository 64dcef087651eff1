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
        isActiveSupported = SystemInfo.supportsImageEffects && SystemInfo.supportsRenderTextures &&
                            glowMaterial.shader.isSupported;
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
        float tx = 1.0f / source.width, ty = 1.0f / source.height;
        offsetsA = new Vector4(1.5f * tx, 1.5f * ty, -1.5f * tx, 1.5f * ty);
        offsetsB = new Vector4(-1.5f * tx, -1.5f * ty, 1.5f * tx, -1.5f * ty);
        SetOffsets(offsetsA, offsetsB);
        Graphics.Blit(source, targetB, glowMaterial, BrightPass);

        tx = tx * 4 * spread;
        ty = ty * 4 * spread;
        var horizontalA = new Vector4(1.5f * tx, 0, -1.5f * tx, 0);
        var horizontalB = new Vector4(0.5f * tx, 0, -0.5f * tx, 0);
        var verticalA = new Vector4(0, 1.5f * ty, 0, -1.5f * ty);
        var verticalB = new Vector4(0, 0.5f * ty, 0, -0.5f * ty);
        offsetsA = horizontalA;
        offsetsB = horizontalB;
        Blur(horizontalA, horizontalB, targetB, targetA);
        offsetsA = verticalA;
        offsetsB = verticalB;
        Blur(verticalA, verticalB, targetA, targetB);
        if (extraBlurPass)
        {
            Blur(horizontalA, horizontalB, targetB, targetA);
            Blur(verticalA, verticalB, targetA, targetB);
        }
        glowMaterial.SetTexture("_GlowTex", targetB);
        Graphics.Blit(source, destination, glowMaterial, CompositePass);
    }

    void SetOffsets(Vector4 first, Vector4 second)
    {
        glowMaterial.SetVector("_OffsetsA", first);
        glowMaterial.SetVector("_OffsetsB", second);
    }

    void Blur(Vector4 first, Vector4 second, RenderTexture from, RenderTexture to)
    {
        SetOffsets(first, second);
        Graphics.Blit(from, to, glowMaterial, BlurPass);
    }
}
