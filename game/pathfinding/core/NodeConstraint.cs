namespace Pathfinding
{
    // Which graphs may answer a nearest-node query and which nodes are acceptable.
    public class NodeConstraint
    {
        public int allowedGraphs = -1;
        public bool requireArea;
        public int requiredArea = -1;
        public bool requireWalkability = true;
        public bool requiredWalkable = true;
        public bool requireTags = true;
        public int allowedTags = -1;
        public bool limitDistance = true;

        public static NodeConstraint Standard
        {
            get {
                return new NodeConstraint();
            }
        }

        public static NodeConstraint AcceptAll
        {
            get {
                return new NodeConstraint { requireWalkability = false, requireArea = false, requireTags = false,
                                            limitDistance = false, allowedGraphs = -1 };
            }
        }

        public virtual bool Accepts(NavNode node)
        {
            if (requireWalkability && node.walkable != requiredWalkable)
                return false;
            if (requireArea && requiredArea >= 0 && node.area != requiredArea)
                return false;
            if (!requireTags)
                return true;
            return ((allowedTags >> node.tag) & 1) != 0;
        }

        public virtual bool AcceptsGraph(int graphIndex, NavGraph graph)
        {
            return ((allowedGraphs >> (graphIndex & 31)) & 1) != 0;
        }
    }

    // The constraint of a path's ends: the target must lie in the start's area.
    public class PathEndConstraint : NodeConstraint
    {
        public static new PathEndConstraint Standard { get { return new PathEndConstraint { requireArea = true };
    }
}

public void BindStart(NavNode node)
{
    if (node == null)
        requireArea = false;
    else
        requiredArea = node.area;
}
}
}
