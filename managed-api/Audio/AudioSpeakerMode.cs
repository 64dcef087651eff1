namespace VarurIzorov
{
    // The audio kit's speaker modes, handed to it unchanged.
    public enum AudioSpeakerMode
    {
        Raw = 0,
        Mono = 1,
        Stereo = 2,
        Quad = 3,
        Surround = 4,
        Surround5Point1 = 5,
        Surround7Point1 = 6,
        // Two speakers carrying matrix-encoded surround; used even when the driver reports fewer.
        MatrixSurround = 7,
    }
}
