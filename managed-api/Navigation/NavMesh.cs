namespace VarurIzorov
{
    // Queries on the scene's navigation mesh and its layers.
    public sealed partial class NavMesh : Object
    {
        public static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int passableMask,
                                         NavMeshPath path)
        {
            path.ClearCorners();
            return CalculatePathInternal(sourcePosition, targetPosition, passableMask, path);
        }
    }
}
