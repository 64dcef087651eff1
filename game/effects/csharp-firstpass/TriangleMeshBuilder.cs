using VarurIzorov;

// Grid meshes of single triangles, one per cell, cached for the whole process.
public class TriangleMeshBuilder : MonoBehaviour
{
    static readonly GridMeshCache cache =
        new GridMeshCache(new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1) }, new[] { 0, 1, 2 }, 21666);

    public static Mesh[] MeshesForGrid(int width, int height) { return cache.MeshesForGrid(width, height); }

    public static void ReleaseCachedMeshes() { cache.ReleaseCachedMeshes(); }

    public static bool HasCachedMeshes() { return cache.HasCachedMeshes(); }

    public static Mesh BuildMesh(int count, int firstCell, int width, int height)
    {
        return cache.BuildMesh(count, firstCell, width, height);
    }
}
