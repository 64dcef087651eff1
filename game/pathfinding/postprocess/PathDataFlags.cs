using System;

namespace Pathfinding
{
    // The kinds of data a path can carry for its post-processors.
    [Flags]
    public enum PathDataFlags
    {
        Nothing = 0,
        ExactNodes = 1,
        Nodes = 2,
        ExactPoints = 4,
        Points = 8,
        SearchResult = 16,
        Any = -1,
    }
}
