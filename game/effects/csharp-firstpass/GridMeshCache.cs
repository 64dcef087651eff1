using VarurIzorov;

// Meshes of one degenerate primitive per cell of a width x height grid, every vertex of a cell at the
// cell's place in normalised screen coordinates (z = 1), for a vertex shader to open into a sprite.
// The first texture coordinates are the primitive's corners, the second the cell's (u, v). One cache
// per primitive shape, kept until released; a mesh holds at most 64998 indices.
public class GridMeshCache
{
    // Not saved with the scene.
    const HideFlags MeshHideFlags = (HideFlags)4;

    readonly Vector2[] corners;
    readonly int[] cornerIndices;
    readonly int limit;
    Mesh[] meshes;
    int cachedCellCount;

    public GridMeshCache(Vector2[] corners, int[] cornerIndices, int limit)
    {
        this.corners = corners;
        this.cornerIndices = cornerIndices;
        this.limit = limit;
    }

    public Mesh[] MeshesForGrid(int width, int height)
    {
        int count = width * height;
        if (HasCachedMeshes() && cachedCellCount == count)
            return meshes;
        cachedCellCount = count;
        meshes = new Mesh[Mathf.CeilToInt((float)count / limit)];
        for (int firstCell = 0, i = 0; firstCell < count; firstCell += limit, ++i)
            meshes[i] = BuildMesh(Mathf.Clamp(count - firstCell, 0, limit), firstCell, width, height);
        return meshes;
    }

    public void ReleaseCachedMeshes()
    {
        if (meshes == null)
            return;
        for (int i = 0; i < meshes.Length; ++i)
            if (meshes[i] != null)
            {
                Object.DestroyImmediate(meshes[i]);
                meshes[i] = null;
            }
        meshes = null;
    }

    public bool HasCachedMeshes()
    {
        if (meshes == null)
            return false;
        foreach (Mesh mesh in meshes)
            if (mesh == null)
                return false;
        return true;
    }

    public Mesh BuildMesh(int count, int firstCell, int width, int height)
    {
        var mesh = new Mesh();
        mesh.hideFlags = MeshHideFlags;
        int perCell = corners.Length;
        var vertices = new Vector3[perCell * count];
        var uv = new Vector2[perCell * count];
        var uv2 = new Vector2[perCell * count];
        var triangles = new int[cornerIndices.Length * count];
        for (int i = 0; i < count; ++i)
        {
            int cell = firstCell + i;
            float u = (float)(cell % width) / width, v = (float)(cell / width) / height;
            var position = new Vector3(2 * u - 1, 2 * v - 1, 1);
            for (int k = 0; k < perCell; ++k)
            {
                vertices[perCell * i + k] = position;
                uv[perCell * i + k] = corners[k];
                uv2[perCell * i + k] = new Vector2(u, v);
            }
            for (int k = 0; k < cornerIndices.Length; ++k)
                triangles[cornerIndices.Length * i + k] = perCell * i + cornerIndices[k];
        }
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        mesh.uv = uv;
        mesh.uv2 = uv2;
        return mesh;
    }
}
