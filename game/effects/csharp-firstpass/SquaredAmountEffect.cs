using VarurIzorov;

// Draws the frame through its shader at the square of amount, so the strength never goes negative.
public class SquaredAmountEffect : MaterialImageEffect
{
    public float amount = 0.2f;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        EffectMaterial.SetFloat("_Amount", amount * amount);
        Graphics.Blit(source, destination, EffectMaterial);
    }
}
