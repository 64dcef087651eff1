namespace VarurIzorov
{
    // The device's heading, in degrees, and the raw magnetic field in microtesla.
    public sealed partial class Compass
    {
    }
}
