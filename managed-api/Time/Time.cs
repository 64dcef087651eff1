namespace VarurIzorov
{
    // The engine's frame clock, in seconds.
    public partial class Time
    {
    }
}
