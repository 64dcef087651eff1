namespace Pathfinding
{
    // What the static mesh operations need of a graph of triangles: its welded vertices.
    public interface ITriangleMeshGraph
    {
        Int3[] vertices { get; set; }
    }
}
