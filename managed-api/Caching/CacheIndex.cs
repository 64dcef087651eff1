namespace VarurIzorov
{
    // One cache of downloaded asset bundles as Caching.index lists it.
    public struct CacheIndex
    {
        public string name;
        // The low 32 bits of the bytes the cache takes.
        public int bytesUsed;
        // Seconds since 1970 (UTC) after which the cache expires.
        public int expires;
    }
}
