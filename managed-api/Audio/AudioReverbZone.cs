namespace VarurIzorov
{
    // A sphere of reverb around its game object, heard by a listener inside it. While its preset is
    // not User it sounds as the preset, whatever its properties hold.
    public sealed partial class AudioReverbZone : Behaviour
    {
    }
}
