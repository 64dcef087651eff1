namespace VarurIzorov
{
    // A collider of a mesh's triangles, or of their convex hull.
    public partial class MeshCollider : Collider
    {
    }
}
