using VarurIzorov;

// Draws the frame through its shader as it is.
public class SingleMaterialEffect : MaterialImageEffect
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, EffectMaterial);
    }
}
