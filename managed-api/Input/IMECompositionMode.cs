namespace VarurIzorov
{
    // Whether the input method composes text: as the platform decides, always, or never. The input
    // manager only stores it.
    public enum IMECompositionMode
    {
        Auto = 0,
        On = 1,
        Off = 2,
    }
}
