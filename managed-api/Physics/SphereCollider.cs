namespace VarurIzorov
{
    // A sphere about its centre in the collider's local space, scaled by the largest axis of the transform.
    public partial class SphereCollider : Collider
    {
    }
}
