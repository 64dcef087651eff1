namespace VarurIzorov
{
    // Curves of a transform hierarchy and of component fields over time, with their events.
    public sealed partial class AnimationClip : Object
    {
    }
}
