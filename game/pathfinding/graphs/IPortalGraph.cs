using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // A graph that can describe the corridor of a run of its nodes: for each step from one node to the
    // next, the two ends of the edge they share, the left end to `left` and the right end to `right`.
    public interface IPortalGraph
    {
        void BuildPortalCorridor(NavNode[] path, int startIndex, int endIndex, List<Vector3> left, List<Vector3> right);

        void AppendPortal(NavNode nodeA, NavNode nodeB, List<Vector3> left, List<Vector3> right);
    }
}
