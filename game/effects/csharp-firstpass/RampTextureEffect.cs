using VarurIzorov;

// Recolours the frame through a ramp texture looked up by each pixel's brightness.
public class RampTextureEffect : MaterialImageEffect
{
    public Texture textureRamp;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        EffectMaterial.SetTexture("_RampTex", textureRamp);
        Graphics.Blit(source, destination, EffectMaterial);
    }
}
