namespace VarurIzorov
{
    // How a legacy particle renderer draws each particle.
    public enum ParticleRenderMode
    {
        Billboard = 0,
        // Stretched forwards from the particle along its velocity.
        ForwardStretch = 1,
        // Billboards sorted back to front.
        SortedBillboard = 2,
        // Stretched backwards from the particle along its velocity.
        Stretch = 3,
        HorizontalBillboard = 4,
        VerticalBillboard = 5,
    }
}
