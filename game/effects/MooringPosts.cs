using VarurIzorov;

// Plants a row of mooring posts beside the pier, under this object, and batches them statically:
// the whole row then draws as one combined mesh, placed by this object's transform.
public class MooringPosts : MonoBehaviour
{
    public int count = 8;
    public float spacing = 1.3f;
    static readonly Vector3 kPostSize = new Vector3(0.22f, 1.6f, 0.22f);
    static readonly Color kPostColor = new Color(0.42f, 0.3f, 0.2f, 1);

    void Start()
    {
        // Diffuse multiplies its colour by a texture: a white one leaves the colour as it is.
        var white = new Texture2D(1, 1);
        white.SetPixel(0, 0, Color.white);
        white.Apply();
        var material = new Material(Shader.Find("Diffuse"));
        material.mainTexture = white;
        material.color = kPostColor;
        for (int i = 0; i < count; ++i)
        {
            GameObject post = GameObject.CreatePrimitive(PrimitiveType.Cube);
            post.name = "Mooring Post " + (i + 1);
            post.renderer.sharedMaterial = material;
            post.transform.parent = transform;
            post.transform.localPosition = new Vector3(0, 0, i * spacing);
            post.transform.localRotation = Quaternion.Euler(0, i * 23, 0);
            post.transform.localScale = kPostSize;
        }
        StaticBatchingUtility.Combine(gameObject);
    }
}
