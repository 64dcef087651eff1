namespace VarurIzorov
{
    // Each of the six motions locked, limited or free, with soft limits, drives toward targets and
    // projection. Angles in degrees.
    public partial class ConfigurableJoint : Joint
    {
    }
}
