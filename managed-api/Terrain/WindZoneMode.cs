namespace VarurIzorov
{
    // How a wind zone blows: along its forward axis everywhere, or outward from it within its radius.
    public enum WindZoneMode
    {
        Directional = 0,
        Spherical = 1,
    }
}
