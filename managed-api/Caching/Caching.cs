using System;
using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The cache of downloaded asset bundles that WWW.LoadFromCacheOrDownload fills and reads.
    public sealed class Caching
    {
        Caching() {}

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanCache();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanNamedCache(string name);

        // This player never deletes single entries.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool DeleteFromCache(string url);

        // This player keeps no version per URL: always -1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetVersionFromCache(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsVersionCached(string url, int version);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool MarkAsUsed(string url, int version);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string url, int version);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string url, int version);

        public static extern CacheIndex[] index {[MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern long spaceFree {[MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern long spaceOccupied {[MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern long maximumAvailableDiskSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [Obsolete("Please use Caching.spaceFree instead")]
        public static extern long spaceAvailable {[MethodImpl(MethodImplOptions.InternalCall)] get; }

        [Obsolete("Please use Caching.spaceOccupied instead")]
        public static extern long spaceUsed {[MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Seconds an unused entry is kept; at most 150 days.
        public static extern int expirationDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // True once the cache's index is built.
        public static extern bool ready {[MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
