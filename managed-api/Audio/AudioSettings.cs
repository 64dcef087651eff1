namespace VarurIzorov
{
    // The audio output's configuration. Changing the speaker mode, the output rate or the mixing
    // buffer restarts the audio system inside the call.
    public sealed partial class AudioSettings
    {
    }
}
