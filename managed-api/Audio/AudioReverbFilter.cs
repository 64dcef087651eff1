namespace VarurIzorov
{
    // Reverberation of its game object's sound. While a preset from Off to Psychotic is chosen, each
    // change copies the preset's values over all but dryLevel, roomRolloff and reflectionsDelay; with User
    // the filter's own values sound.
    public sealed partial class AudioReverbFilter : Behaviour
    {
    }
}
