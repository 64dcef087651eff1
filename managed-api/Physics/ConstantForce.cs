namespace VarurIzorov
{
    // Pushes the rigid body of its game object with four fixed vectors on every physics step while
    // enabled. The vectors live in the engine's behaviour.
    public partial class ConstantForce : Behaviour
    {
    }
}
