using VarurIzorov;

// A sprite's quad as a mesh of its own, on the mesh filter and mesh renderer of the sprite's object
// (both added when missing). The five arrays are allocated once and rewritten in place.
public class StandaloneQuad : IQuadGeometry
{
    public const string MainTextureProperty = "_MainTex";
    public const string MeshRendererClass = "MeshRenderer";

    SpriteRoot owner;
    MeshFilter meshFilter;
    Renderer meshRenderer;
    Mesh mesh;
    Texture texture;
    readonly Vector3[] vertices = new Vector3[4];
    readonly Color[] colors = new Color[4];
    readonly Vector2[] uvs = new Vector2[4];
    readonly Vector2[] uvs2 = new Vector2[4];
    readonly int[] triangles = new int[6];
    bool useUV2;

    public SpriteRoot Owner
    {
        get {
            return owner;
        }
        set {
            owner = value;
            if (owner == null)
                return;
            if (owner.Geometry != this)
                owner.Geometry = this;
            GameObject gameObject = owner.gameObject;
            meshFilter = (MeshFilter)gameObject.GetComponent(typeof(MeshFilter)) ??
                         (MeshFilter)gameObject.AddComponent(typeof(MeshFilter));
            meshRenderer = (Renderer)gameObject.GetComponent(MeshRendererClass) ??
                           (Renderer)gameObject.AddComponent(MeshRendererClass);
            mesh = meshFilter.sharedMesh;
            if (meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.GetTexture(MainTextureProperty);
        }
    }

    public Texture Texture
    {
        get {
            return texture;
        }
    }
    public Material Material
    {
        get {
            return meshRenderer != null ? meshRenderer.sharedMaterial : null;
        }
    }
    public Vector3[] Vertices
    {
        get {
            return vertices;
        }
    }
    public Vector2[] UVs
    {
        get {
            return uvs;
        }
    }
    public Vector2[] UV2s
    {
        get {
            return uvs2;
        }
    }
    public bool UseUV2
    {
        get {
            return useUV2;
        }
        set {
            useUV2 = value;
        }
    }

    public Mesh Mesh
    {
        get {
            if (mesh == null)
                CreateMesh();
            return mesh;
        }
        set {
            mesh = value;
        }
    }

    public void SetMaterial(Material material)
    {
        meshRenderer.sharedMaterial = material;
        texture = material != null ? material.mainTexture : null;
        if (owner != null && texture != null)
            owner.TakeTextureSize(texture);
    }

    public void CreateMesh()
    {
        meshFilter.sharedMesh = new Mesh();
        mesh = meshFilter.sharedMesh;
        if (owner.keepAcrossLevels)
            KeepMeshAcrossLevels();
    }

    public void KeepMeshAcrossLevels()
    {
        if (mesh != null)
            Object.DontDestroyOnLoad(mesh);
    }

    public void Init()
    {
        if (mesh == null)
            CreateMesh();
        mesh.Clear();
        mesh.vertices = vertices;
        mesh.uv = uvs;
        mesh.colors = colors;
        mesh.triangles = triangles;
        SetTriangleOrder((int)owner.winding);
        if (!owner.uvFromFrameDone)
        {
            owner.ShowWholeFrame();
            owner.uvFromFrameDone = true;
        }
        owner.SetEdgeInset(owner.edgeInsetPixels);
        if (owner.sizeFromPixels)
        {
            if (texture == null && meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.GetTexture(MainTextureProperty);
            if (texture != null)
                owner.TakeTextureSize(texture);
            owner.UseCamera(owner.ViewCamera != null ? owner.ViewCamera : Camera.main);
        }
        else if (!owner.startHidden)
        {
            owner.Resize(owner.width, owner.height);
        }
        mesh.RecalculateNormals();
        owner.SetTint(owner.color);
    }

    public void PushVertices()
    {
        if (mesh == null)
            CreateMesh();
        mesh.vertices = vertices;
        mesh.RecalculateBounds();
    }

    public void PushUVs()
    {
        if (mesh == null)
            return;
        mesh.uv = uvs;
        if (useUV2)
            mesh.uv2 = uvs2;
    }

    public void PushColor(Color color)
    {
        for (int i = 0; i < 4; ++i)
            colors[i] = color;
        if (mesh != null)
            mesh.colors = colors;
    }

    public void SetHidden(bool hidden)
    {
        if (meshRenderer != null)
            meshRenderer.enabled = !hidden;
    }

    public bool IsHidden() { return meshRenderer == null || !meshRenderer.enabled; }

    // Both windings give the same triangles: the sprite mirrors its corners instead.
    public void SetTriangleOrder(int winding)
    {
        triangles[0] = 0;
        triangles[1] = 3;
        triangles[2] = 1;
        triangles[3] = 3;
        triangles[4] = 2;
        triangles[5] = 1;
        if (mesh != null)
            mesh.triangles = triangles;
    }

    // The renderer and filter go at once, as the sprite switches to another way of drawing.
    public void DestroyComponents()
    {
        if (meshRenderer != null)
            Object.DestroyImmediate(meshRenderer);
        if (meshFilter != null)
            Object.DestroyImmediate(meshFilter);
        meshRenderer = null;
        meshFilter = null;
    }
}
