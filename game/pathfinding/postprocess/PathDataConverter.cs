using VarurIzorov;

namespace Pathfinding
{
    // Hands a post-processor the data it accepts: nodes can become points, points never become nodes.
    public static class PathDataConverter
    {
        const int kNodeBits = (int)(PathDataFlags.ExactNodes | PathDataFlags.Nodes);
        const int kPointBits = (int)(PathDataFlags.ExactPoints | PathDataFlags.Points);

        public static PathDataFlags Reachable(PathDataFlags kind)
        {
            if (kind == PathDataFlags.Any)
                return PathDataFlags.Any;
            PathDataFlags reachable = kind;
            if (((int)kind & kNodeBits) != 0)
                reachable |= PathDataFlags.Points;
            if ((kind & PathDataFlags.ExactNodes) != 0)
                reachable |= PathDataFlags.ExactPoints;
            if ((kind & PathDataFlags.ExactPoints) != 0)
                reachable |= PathDataFlags.Points;
            return reachable;
        }

        public static bool CanConvert(PathDataFlags source, PathDataFlags target)
        {
            return HasAny(target, Reachable(source));
        }

        public static bool HasAll(PathDataFlags a, PathDataFlags b) { return (a & b) == b; }

        public static bool HasAny(PathDataFlags a, PathDataFlags b) { return (a & b) != 0; }

        public static PathDataFlags Convert(Path path, PathDataFlags source, PathDataFlags target)
        {
            if (!CanConvert(source, target))
            {
                Debug.LogError("Path data of kind " + source + " cannot become " + target);
                return PathDataFlags.Nothing;
            }
            if (HasAny(source, target))
                return source;
            if (((int)source & kNodeBits) != 0 && ((int)target & kPointBits) != 0)
            {
                var points = new Vector3[path.nodes.Length];
                for (int i = 0; i < points.Length; i++)
                    points[i] = path.nodes[i].worldPosition;
                path.points = points;
                return (source & PathDataFlags.ExactNodes) != 0 ? PathDataFlags.Points | PathDataFlags.ExactPoints
                                                                : PathDataFlags.Points;
            }
            Debug.LogError("No conversion from path data " + source + " (" + (int)source + ") to " + target + " (" +
                           (int)target + ")");
            return PathDataFlags.Nothing;
        }
    }
}
