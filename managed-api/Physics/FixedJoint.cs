namespace VarurIzorov
{
    // Holds its body rigidly to the connected one, or to the world.
    public class FixedJoint : Joint
    {
    }
}
