namespace VarurIzorov
{
    // Which other states a play request stops.
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }

    // The older play modes two Play overloads take, passed on as a PlayMode: Queue plays the state
    // after those playing.
    public enum PlayModeAlias
    {
        Stop = 0,
        Queue = 1,
    }

    // When a queued state starts: after the playing states have completed, or at once.
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2,
    }

    // How a state combines with the states below it.
    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1,
    }

    // When a component animates while it is not seen.
    public enum AnimationCullingType
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
        BasedOnClipBounds = 2,
        BasedOnUserBounds = 3,
    }
}
