using VarurIzorov;

// Tints its material once with a colour drawn between colorA and colorB: per channel, or along the
// line between them (keeping the tint's alpha) when sameFactor is set.
public class RandomTint : MonoBehaviour
{
    public Color colorA = new Color(0.6f, 0.6f, 0.6f, 1);
    public Color colorB = new Color(0.4f, 0.4f, 0.4f, 1);
    public bool sameFactor = true;
    public Color tint;

    void Start()
    {
        if (!sameFactor)
            tint = new Color(Random.Range(colorA.r, colorB.r), Random.Range(colorA.g, colorB.g),
                             Random.Range(colorA.b, colorB.b), Random.Range(colorA.a, colorB.a));
        else
        {
            float t = Random.value;
            tint.r = Mathf.Min(colorA.r, colorB.r) + Mathf.Abs(colorA.r - colorB.r) * t;
            tint.g = Mathf.Min(colorA.g, colorB.g) + Mathf.Abs(colorA.g - colorB.g) * t;
            tint.b = Mathf.Min(colorA.b, colorB.b) + Mathf.Abs(colorA.b - colorB.b) * t;
        }
        renderer.material.color = tint;
    }
}
