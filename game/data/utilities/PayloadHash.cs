// The client, the server and the save file each compute this independently, so it must stay
// bit-exact: 32-bit FNV-1a, then a fixed avalanche mix on the signed value (arithmetic shifts).
public class PayloadHash
{
    const int OffsetBasis = unchecked((int)0x811C9DC5);
    const int Prime = 0x01000193;

    public PayloadHash() {}

    // Hashes data[0 .. length - 1]. A length past the array's end hashes what exists and then
    // raises IndexOutOfRangeException; a length of 0 or below hashes nothing.
    public static int Compute(byte[] data, int length)
    {
        unchecked
        {
            int h = OffsetBasis;
            for (int i = 0; i < length; i++)
                h = (h ^ data[i]) * Prime;
            h += h << 13;
            h ^= h >> 7;
            h += h << 3;
            h ^= h >> 17;
            h += h << 5;
            return h;
        }
    }
}
