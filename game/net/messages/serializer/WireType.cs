namespace MessageSerialization
{
    // The three low bits of a field header.
    public enum WireType
    {
        Varint = 0,
        Fixed64 = 1,
        String = 2,
        StartGroup = 3,
        EndGroup = 4,
        Fixed32 = 5,
    }
}
