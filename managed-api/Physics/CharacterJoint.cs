namespace VarurIzorov
{
    // A ball and socket for ragdolls: the twist about the axis held between two limits, the swing
    // by two more, and a rotation drive toward a target. Angles in degrees.
    public partial class CharacterJoint : Joint
    {
    }
}
