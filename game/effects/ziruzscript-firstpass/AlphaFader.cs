using VarurIzorov;

// Fades its material's tint out at fadeSpeed a second, past zero.
public class AlphaFader : MonoBehaviour
{
    public float fadeSpeed = 1.0f;
    public float alpha = 0.5f;

    void Update()
    {
        alpha -= Time.deltaTime * fadeSpeed;
        renderer.material.SetColor("_TintColor", new Color(1, 1, 1, alpha));
    }
}
