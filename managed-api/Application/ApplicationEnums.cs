namespace VarurIzorov
{
    public enum RuntimePlatform
    {
        IPhonePlayer = 8,
    }

    // Shared by the background loading thread, operations and downloads.
    public enum ThreadPriority
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4,
    }

    public enum NetworkReachability
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2,
    }

    // What the log callback is told an entry is.
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }

    public enum UserAuthorization
    {
        WebCam = 1,
        Microphone = 2,
    }
}
