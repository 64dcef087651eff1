namespace Pathfinding
{
    // What one search knows of a node it reached: its parent, costs and the link it came by, valid
    // while `pathId` names that search. Each search slot keeps its own records, so searches on several
    // threads never share them.
    public class PathNode
    {
        public readonly NavNode node;
        public PathNode parent;
        public uint g;
        public uint h;
        public ushort pathId;
        public int cost;

        public PathNode(NavNode node) { this.node = node; }

        public uint F
        {
            get {
                return NavNode.SaturatingAdd(g, h);
            }
        }
    }
}
