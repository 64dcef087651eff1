namespace VarurIzorov
{
    // What a clip, a state or a curve does outside its time range. A curve tells only Loop, PingPong
    // and ClampForever apart and clamps for every other value.
    public enum WrapMode
    {
        Default = 0,
        Once = 1,
        Clamp = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8,
    }
}
