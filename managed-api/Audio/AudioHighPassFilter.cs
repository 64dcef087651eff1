namespace VarurIzorov
{
    // Passes its game object's sound above the cutoff frequency.
    public sealed partial class AudioHighPassFilter : Behaviour
    {
    }
}
