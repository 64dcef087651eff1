using VarurIzorov;

// What the bloom-style effects share: their temporaries at a fraction of the frame (a pixel at least),
// the separable blur's offsets, and the property names their shaders agree on.
public static class BlurTemporaries
{
    public const string OffsetsProperty = "_Offsets";
    public const string IntensityProperty = "_Intensity";
    // The blur's step: a 512th of the frame's height.
    public const float BaseStep = 1.0f / 512;

    public static RenderTexture Scaled(RenderTexture source, float scale)
    {
        return RenderTexture.GetTemporary(Mathf.Max(1, (int)(source.width * scale)),
                                          Mathf.Max(1, (int)(source.height * scale)), 0);
    }

    // A temporary of the source's size by integer division.
    public static RenderTexture Divided(RenderTexture source, int divider)
    {
        return RenderTexture.GetTemporary(Mathf.Max(1, source.width / divider), Mathf.Max(1, source.height / divider),
                                          0);
    }

    // The bright pass's scale 1 / (1 - threshold), kept finite: a threshold of 1 would hand the shader
    // an infinity.
    public static float ThresholdScale(float threshold)
    {
        double scale = 1.0 / (1.0 - threshold);
        return (float)System.Math.Max(-float.MaxValue, System.Math.Min(float.MaxValue, scale));
    }

    // One vertical then one horizontal step of the blur material, a to b and back to a.
    public static void Blur(Material blur, RenderTexture a, RenderTexture b, float spread, float aspect)
    {
        blur.SetVector(OffsetsProperty, new Vector4(0, spread * BaseStep, 0, 0));
        Graphics.Blit(a, b, blur);
        blur.SetVector(OffsetsProperty, new Vector4(spread * BaseStep / aspect, 0, 0, 0));
        Graphics.Blit(b, a, blur);
    }
}
