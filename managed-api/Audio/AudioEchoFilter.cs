namespace VarurIzorov
{
    // Repeats its game object's sound after a delay, each repeat quieter.
    public sealed partial class AudioEchoFilter : Behaviour
    {
    }
}
