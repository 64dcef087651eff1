namespace VarurIzorov
{
    // A chorus over its game object's sound: three modulated taps of a delay line.
    public sealed partial class AudioChorusFilter : Behaviour
    {
    }
}
