namespace VarurIzorov
{
    // Distorts its game object's sound.
    public sealed partial class AudioDistortionFilter : Behaviour
    {
    }
}
