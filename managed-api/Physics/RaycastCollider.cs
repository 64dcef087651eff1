namespace VarurIzorov
{
    // A line from its centre down the collider's local y axis, the length long.
    public partial class RaycastCollider : Collider
    {
    }
}
