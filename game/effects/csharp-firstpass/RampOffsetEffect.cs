using VarurIzorov;

// Recolours the frame through a ramp texture, its lookup shifted by rampOffset.
public class RampOffsetEffect : MaterialImageEffect
{
    public Texture textureRamp;
    public float rampOffset;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        EffectMaterial.SetTexture("_RampTex", textureRamp);
        EffectMaterial.SetFloat("_RampOffset", rampOffset);
        Graphics.Blit(source, destination, EffectMaterial);
    }
}
