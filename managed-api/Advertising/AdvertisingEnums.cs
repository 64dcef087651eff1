namespace VarurIzorov
{
    // Where a banner places itself when the interface turns: by hand, at the top or at the bottom.
    public enum ADPosition
    {
        Manual = 0,
        Top = 1,
        Bottom = 2,
    }

    // The banner sizes of the two orientations.
    public enum ADSizeIdentifier
    {
        Portrait = 1,
        Landscape = 2,
    }

    // Why an advertisement failed, numbered as the device numbers it.
    public enum ADErrorCode
    {
        Unknown = 0,
        ServerFailure = 2,
        LoadingThrottled = 3,
        InventoryUnavailable = 4,
        ConfigurationError = 5,
        BannerVisibleWithoutContent = 6,
        ApplicationInactive = 7,
    }
}
