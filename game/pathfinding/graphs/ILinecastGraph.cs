using VarurIzorov;

namespace Pathfinding
{
    // Where a graph's line test stopped.
    public struct GraphHitInfo
    {
        public Vector3 origin;
        public Vector3 point;
        public NavNode node;
    }

    // A graph that can test a straight line over its nodes; no graph kind of the kit offers one yet.
    public interface ILinecastGraph
    {
        bool Linecast(Vector3 from, Vector3 to, NavNode hint);

        bool Linecast(Vector3 from, Vector3 to, NavNode hint, out GraphHitInfo hit);
    }
}
