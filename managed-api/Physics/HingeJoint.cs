namespace VarurIzorov
{
    // Rotation about the axis only, with an optional limit pair, spring and motor. Angles in degrees.
    public partial class HingeJoint : Joint
    {
    }
}
