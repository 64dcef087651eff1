namespace VarurIzorov
{
    // Passes its game object's sound below the cutoff frequency.
    public sealed partial class AudioLowPassFilter : Behaviour
    {
    }
}
