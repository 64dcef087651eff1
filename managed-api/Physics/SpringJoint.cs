namespace VarurIzorov
{
    // Keeps the two anchors between minDistance and maxDistance; outside them the spring pulls them
    // back.
    public partial class SpringJoint : Joint
    {
    }
}
