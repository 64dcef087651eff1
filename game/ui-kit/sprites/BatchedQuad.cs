using VarurIzorov;

// A sprite's slot in a SpriteBatcher: the sprite writes its four vertices, UVs and colour here and
// the slot copies them into the batcher's shared arrays at its indices, marking what the batcher
// uploads at the end of the frame. Hidden, the slot's four vertices collapse to a point. A batched
// text's slot takes one character's quad as the text laid it out.
public class BatchedQuad : IQuadGeometry, ILinkedItem<BatchedQuad>
{
    SpriteRoot owner;
    SpriteBatcher batcher;
    BatchedQuad slotRefA;
    BatchedQuad slotRefB;
    readonly Vector3[] vertices = new Vector3[4];
    readonly Vector2[] uvs = new Vector2[4];
    readonly Vector2[] uvs2 = new Vector2[4];
    Material material;
    Texture texture;
    Vector3[] sharedVertices;
    Vector2[] sharedUVs;
    Vector2[] sharedUV2s;
    Color32[] sharedColors;
    bool hidden;
    public int batcherValue;
    public int batchOrder;
    bool useUV2;
    public int vertexIndex0, vertexIndex1, vertexIndex2, vertexIndex3;
    public int uvIndex0, uvIndex1, uvIndex2, uvIndex3;
    public int colorIndex0, colorIndex1, colorIndex2, colorIndex3;

    public SpriteRoot Owner
    {
        get {
            return owner;
        }
        set {
            owner = value;
            if (owner != null)
                PushColor(owner.DrawnTint);
        }
    }

    public SpriteBatcher Batcher
    {
        get {
            return batcher;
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
            return material;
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
    public bool Hidden
    {
        set {
            hidden = value;
        }
    }
    public BatchedQuad PrevItem
    {
        get {
            return slotRefA;
        }
        set {
            slotRefA = value;
        }
    }
    public BatchedQuad NextItem
    {
        get {
            return slotRefB;
        }
        set {
            slotRefB = value;
        }
    }

    public void SetBatcher(SpriteBatcher b)
    {
        batcher = b;
        Renderer renderer = b.renderer;
        material = renderer != null ? renderer.sharedMaterial : null;
        if (material != null)
            texture = material.mainTexture;
    }

    public void SetSharedArrays(Vector3[] v, Vector2[] uv, Vector2[] uv2, Color32[] c)
    {
        sharedVertices = v;
        sharedUVs = uv;
        sharedUV2s = uv2;
        sharedColors = c;
    }

    public void SetIndices(int first)
    {
        vertexIndex0 = uvIndex0 = colorIndex0 = first;
        vertexIndex1 = uvIndex1 = colorIndex1 = first + 1;
        vertexIndex2 = uvIndex2 = colorIndex2 = first + 2;
        vertexIndex3 = uvIndex3 = colorIndex3 = first + 3;
    }

    public void Init()
    {
        if (!owner.HasStarted)
            owner.Start();
        if (!owner.uvFromFrameDone)
        {
            owner.ShowWholeFrame();
            owner.uvFromFrameDone = true;
        }
        owner.SetEdgeInset(owner.edgeInsetPixels);
        if (owner.sizeFromPixels)
        {
            if (texture != null)
                owner.TakeTextureSize(texture);
            owner.UseCamera(owner.viewCamera != null ? owner.viewCamera : Camera.main);
        }
        else if (!owner.startHidden)
            owner.Resize(owner.width, owner.height);
        owner.SetTint(owner.Tint);
    }

    public void PushVertices()
    {
        if (hidden)
            return;
        sharedVertices[vertexIndex0] = vertices[0];
        sharedVertices[vertexIndex1] = vertices[1];
        sharedVertices[vertexIndex2] = vertices[2];
        sharedVertices[vertexIndex3] = vertices[3];
        batcher.MarkVerticesChanged();
    }

    public void PushUVs()
    {
        sharedUVs[uvIndex0] = uvs[0];
        sharedUVs[uvIndex1] = uvs[1];
        sharedUVs[uvIndex2] = uvs[2];
        sharedUVs[uvIndex3] = uvs[3];
        if (useUV2 && sharedUV2s != null)
        {
            sharedUV2s[uvIndex0] = uvs2[0];
            sharedUV2s[uvIndex1] = uvs2[1];
            sharedUV2s[uvIndex2] = uvs2[2];
            sharedUV2s[uvIndex3] = uvs2[3];
        }
        batcher.MarkUVsChanged();
    }

    public void PushColor(Color color)
    {
        Color32 bytes = color;
        sharedColors[colorIndex0] = bytes;
        sharedColors[colorIndex1] = bytes;
        sharedColors[colorIndex2] = bytes;
        sharedColors[colorIndex3] = bytes;
        batcher.MarkColorsChanged();
    }

    // A text's character: the quad from first on in the text's own arrays.
    public void PushQuad(Vector3[] quadVertices, Vector2[] quadUVs, Color[] quadColors, int first)
    {
        for (int k = 0; k < 4; ++k)
        {
            sharedVertices[vertexIndex0 + k] = quadVertices[first + k];
            sharedUVs[uvIndex0 + k] = quadUVs[first + k];
            sharedColors[colorIndex0 + k] = quadColors[first + k];
        }
        batcher.MarkVerticesChanged();
        batcher.MarkUVsChanged();
        batcher.MarkColorsChanged();
    }

    public void CollapseQuad()
    {
        for (int k = 0; k < 4; ++k)
            sharedVertices[vertexIndex0 + k] = Vector3.zero;
        batcher.MarkVerticesChanged();
    }

    public void SetHidden(bool value)
    {
        if (value)
        {
            vertices[0] = vertices[1] = vertices[2] = vertices[3] = Vector3.zero;
            PushVertices();
            hidden = true;
            return;
        }
        hidden = false;
        if (owner == null)
            return;
        if (owner.sizeFromPixels)
            owner.FitSizeToFrame();
        else
            owner.Resize(owner.width, owner.height);
    }

    public bool IsHidden() { return hidden; }
}
