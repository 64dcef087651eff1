namespace VarurIzorov
{
    // The encoded format of a clip's data, as the audio kit numbers its sound types.
    public enum AudioType
    {
        UNKNOWN = 0,
        GCADPCM = 9,
        IT = 10,
        MOD = 12,
        MPEG = 13,
        OGGVORBIS = 14,
        S3M = 17,
        WAV = 20,
        XM = 21,
        XMA = 22,
    }
}
