namespace VarurIzorov
{
    // A vehicle's wheel on the rigid body it belongs to: a suspension of a spring along the transform's
    // down axis and a tyre with a forward and a sideways friction curve, driven by motor and brake
    // torque and steered. Every value lives in the engine's wheel collider.
    public partial class WheelCollider : Collider
    {
    }
}
