namespace VarurIzorov
{
    // One clip playing in an animation component: its time, speed, weight, layer and modes. The
    // component owns the state; once the state is gone (its clip removed, the component destroyed)
    // the handle tests false and its members raise NullReferenceException.
    public sealed partial class AnimationState : NativeReference
    {
        public void AddMixingTransform(Transform mix) { AddMixingTransform(mix, true); }
    }
}
