namespace VarurIzorov
{
    // Frustum planes and box tests for scripts that cull or pick by themselves.
    public sealed partial class GeometryUtility
    {
        public GeometryUtility() {}

        public static Plane[] CalculateFrustumPlanes(Camera camera)
        {
            return CalculateFrustumPlanes(camera.projectionMatrix * camera.worldToCameraMatrix);
        }

        // Left, right, bottom, top, near and far, facing inwards.
        public static Plane[] CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
        {
            Plane[] planes = new Plane[6];
            Internal_ExtractPlanes(planes, worldToProjectionMatrix);
            return planes;
        }
    }
}
