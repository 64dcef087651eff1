namespace VarurIzorov
{
    // An upright capsule moved only by Move and SimpleMove: it slides along what it meets, climbs
    // steps up to stepOffset and stops at slopes steeper than slopeLimit degrees. Each collider a
    // move touches is reported to the game object's scripts through "OnControllerColliderHit".
    public partial class CharacterController : Collider
    {
    }
}
