using VarurIzorov;

// Turns the frame about a centre, the most at the centre and not at all past the elliptic radius.
public class RotateDistortEffect : MaterialImageEffect
{
    public float radiusX = 0.3f;
    public float radiusY = 0.3f;
    public float angle = 50;
    public float centreX = 0.5f;
    public float centreY = 0.5f;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        RotateBlit(EffectMaterial, source, destination, angle, centreX, centreY, radiusX, radiusY);
    }
}
