using VarurIzorov;

namespace Pathfinding
{
    // A link placed by hand, applied after each scan: a connection between the nodes nearest to its
    // ends (`linkType` 0), or an override of the walkability and penalty of the node nearest its start.
    public class UserLink
    {
        public const int kConnection = 0;

        public Vector3 start;
        public Vector3 end;
        public int linkType;
        public bool useOwnCost;
        public int cost;
        public bool oneWay;
        public bool enabled = true;
        public bool setsWalkability = true;
        public bool setsPenalty;
        public int penalty;
    }
}
