namespace VarurIzorov
{
    // A capsule about its centre in the collider's local space.
    public partial class CapsuleCollider : Collider
    {
    }
}
