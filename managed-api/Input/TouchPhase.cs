namespace VarurIzorov
{
    // The platform's touch phases, unchanged.
    public enum TouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }
}
