namespace VarurIzorov
{
    // The shape through which a game object takes part in collisions, triggers and queries. Every
    // value lives in the engine's collider; a disabled collider, or one on an inactive game object,
    // has no physics shape.
    public partial class Collider : Component
    {
        // Casts against this collider alone, whatever its layer; a collider without a physics shape
        // is never hit.
        public bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
        {
            return Internal_Raycast(this, ray, out hitInfo, distance);
        }
    }
}
