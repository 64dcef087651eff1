using VarurIzorov;

// What puts a sprite's quad on screen: the sprite writes four vertices, four UVs and a colour in
// place and pushes them; the geometry publishes them to its mesh. Vertex order: 0 top-left,
// 1 bottom-left, 2 bottom-right, 3 top-right; UV i belongs to vertex i.
public interface IQuadGeometry
{
    SpriteRoot Owner { get; set; }
    Texture Texture { get; }
    Material Material { get; }
    Vector3[] Vertices { get; }
    Vector2[] UVs { get; }
    Vector2[] UV2s { get; }
    bool UseUV2 { get; set; }
    // Prepares the buffers and brings the sprite's UVs, size and colour into them.
    void Init();
    void PushVertices();
    void PushUVs();
    void PushColor(Color color);
    void SetHidden(bool hidden);
    bool IsHidden();
}
