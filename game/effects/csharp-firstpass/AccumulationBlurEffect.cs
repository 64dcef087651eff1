using VarurIzorov;

// Leaves trails: every frame is blended into a texture kept across frames, which is what is shown.
public class AccumulationBlurEffect : MaterialImageEffect
{
    // Hidden, not saved with the scene and not editable.
    const HideFlags TextureHideFlags = (HideFlags)13;

    RenderTexture accumulation;
    public float blurStrength = 0.8f;
    public bool softenAccumulation;

    protected override void Start()
    {
        if (!SystemInfo.supportsRenderTextures)
        {
            enabled = false;
            return;
        }
        base.Start();
    }

    protected override void OnDisable()
    {
        base.OnDisable();
        if (accumulation != null)
            DestroyImmediate(accumulation);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (accumulation == null || accumulation.width != source.width || accumulation.height != source.height)
        {
            if (accumulation != null)
                DestroyImmediate(accumulation);
            accumulation = new RenderTexture(source.width, source.height, 0);
            accumulation.hideFlags = TextureHideFlags;
            Graphics.Blit(source, accumulation);
        }
        if (softenAccumulation)
        {
            RenderTexture quarter =
                RenderTexture.GetTemporary(Mathf.Max(1, source.width / 4), Mathf.Max(1, source.height / 4), 0);
            Graphics.Blit(accumulation, quarter);
            Graphics.Blit(quarter, accumulation);
            RenderTexture.ReleaseTemporary(quarter);
        }
        blurStrength = Mathf.Clamp(blurStrength, 0, 0.92f);
        EffectMaterial.SetTexture("_AccumTex", accumulation);
        EffectMaterial.SetFloat("_BlendFactor", 1 - blurStrength);
        // The blend reads the accumulation, so it is drawn apart and copied back: a draw that samples
        // the texture it writes has no defined result.
        RenderTexture blended = RenderTexture.GetTemporary(source.width, source.height, 0);
        Graphics.Blit(source, blended, EffectMaterial);
        Graphics.Blit(blended, accumulation);
        RenderTexture.ReleaseTemporary(blended);
        Graphics.Blit(accumulation, destination);
    }
}
