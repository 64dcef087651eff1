using VarurIzorov;

// Scrolls the main texture of one of its renderer's materials at a steady speed.
public class TextureOffsetScroller : MonoBehaviour
{
    public int materialIndex;
    public float speedY = 0.5f;
    public float speedX;
    public float offsetX;
    public float offsetY;

    void Update()
    {
        offsetY += Time.deltaTime * speedY;
        offsetX += Time.deltaTime * speedX;
        renderer.materials[materialIndex].SetTextureOffset("_MainTex", new Vector2(offsetX, offsetY));
    }
}
