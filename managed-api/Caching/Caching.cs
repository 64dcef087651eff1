using System;

namespace VarurIzorov
{
    // The cache of downloaded asset bundles that WWW.LoadFromCacheOrDownload fills and reads.
    public sealed partial class Caching
    {
        Caching() {}
    }
}
