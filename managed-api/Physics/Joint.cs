namespace VarurIzorov
{
    // The base of the joints: ties the rigid body of its game object to the connected body, or to
    // the world. Every value lives in the engine's joint; anchor and axis are in the game object's
    // local space.
    public partial class Joint : Component
    {
    }
}
