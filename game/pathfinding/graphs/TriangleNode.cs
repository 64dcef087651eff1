using System;
using VarurIzorov;

namespace Pathfinding
{
    // A triangle of a navigation mesh: its three corners index the owning graph's vertex array and run
    // clockwise seen from above. The node does not know its graph; callers hand it the vertices.
    public class TriangleNode : NavNode
    {
        public int cornerA;
        public int cornerB;
        public int cornerC;

        public int CornerIndex(int i)
        {
            switch (i)
            {
            case 0: return cornerA;
            case 1: return cornerB;
            case 2: return cornerC;
            default: throw new ArgumentOutOfRangeException("i", i, "A triangle has corners 0, 1 and 2 only");
            }
        }

        public int CornerArrayIndex(int i) { return CornerIndex(i); }

        public Vector3 NearestPoint(Vector3 p, Int3[] vertices)
        {
            return PolygonMath.NearestTrianglePoint((Vector3)vertices[cornerA], (Vector3)vertices[cornerB],
                                                    (Vector3)vertices[cornerC], p);
        }
    }
}
