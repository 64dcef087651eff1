using VarurIzorov;

// Blurs the frame at a quarter of its size: a four-tap downsample, then iterations of four-tap cone
// steps that reach further each time, drawn back over the whole frame.
public class ConeTapBlurEffect : MonoBehaviour
{
    // Not saved with the scene.
    const HideFlags MaterialHideFlags = (HideFlags)4;

    public Shader blurShader;
    public int iterations = 3;
    public float tapSpread = 0.6f;
    static Material sharedMaterial;

    protected Material SharedMaterial
    {
        get {
            if (sharedMaterial == null)
            {
                sharedMaterial = new Material(blurShader);
                sharedMaterial.hideFlags = MaterialHideFlags;
            }
            return sharedMaterial;
        }
    }

    void Start()
    {
        if (!SystemInfo.supportsImageEffects || blurShader == null || !SharedMaterial.shader.isSupported)
            enabled = false;
    }

    void OnDisable()
    {
        if (sharedMaterial != null)
            DestroyImmediate(sharedMaterial);
    }

    public void QuarterDownsample(RenderTexture source, RenderTexture destination)
    {
        Graphics.BlitMultiTap(source, destination, SharedMaterial, new Vector2(-1, -1), new Vector2(-1, 1),
                              new Vector2(1, 1), new Vector2(1, -1));
    }

    public void ConeTapStep(RenderTexture source, RenderTexture destination, int iteration)
    {
        float off = 0.5f + iteration * tapSpread;
        Graphics.BlitMultiTap(source, destination, SharedMaterial, new Vector2(-off, -off), new Vector2(-off, off),
                              new Vector2(off, off), new Vector2(off, -off));
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A quarter of a tiny frame is still a pixel.
        int width = Mathf.Max(1, source.width / 4), height = Mathf.Max(1, source.height / 4);
        RenderTexture a = RenderTexture.GetTemporary(width, height, 0);
        RenderTexture b = RenderTexture.GetTemporary(width, height, 0);
        QuarterDownsample(source, a);
        for (int i = 0; i < iterations; ++i)
        {
            if (i % 2 == 0)
                ConeTapStep(a, b, i);
            else
                ConeTapStep(b, a, i);
        }
        Graphics.Blit(iterations % 2 == 0 ? a : b, destination);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
