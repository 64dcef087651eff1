namespace VarurIzorov
{
    // Priorities of the engine's background threads (downloads' decompression, background loading).
    public enum ThreadPriority
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4,
    }
}
