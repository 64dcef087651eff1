using System;
using VarurIzorov;

namespace Pathfinding
{
    // Nearest nodes by arithmetic: a point is taken into graph space, where a cell is one unit wide.
    public partial class GridCellGraph
    {
        bool CellOf(Vector3 position, out int x, out int z)
        {
            x = 0;
            z = 0;
            if (nodes == null || nodes.Length != width * depth || width == 0)
                return false;
            Vector3 local = InverseMatrix().MultiplyPoint3x4(position);
            x = Mathf.Clamp((int)Math.Round(local.x - 0.5f), 0, width - 1);
            z = Mathf.Clamp((int)Math.Round(local.z - 0.5f), 0, depth - 1);
            return true;
        }

        public override NearestNodeResult FindNearest(Vector3 position, NodeConstraint constraint, NavNode hint)
        {
            int x, z;
            if (!CellOf(position, out x, out z))
                return new NearestNodeResult();
            return new NearestNodeResult(nodes[z * width + x]);
        }

        public override NearestNodeResult FindNearestThorough(Vector3 position, NodeConstraint constraint)
        {
            int x, z;
            if (!CellOf(position, out x, out z))
                return new NearestNodeResult();
            NavNode best = null;
            float bestDistance = float.PositiveInfinity;
            int rings = extraSearchRings;
            NavNode centre = nodes[z * width + x];
            if (constraint.Accepts(centre))
            {
                best = centre;
                bestDistance = (centre.worldPosition - position).sqrMagnitude;
                if (rings == 0)
                    return new NearestNodeResult(best);
                rings--;
            }
            float limit = constraint.limitDistance && PathfindingEngine.HasInstance
                              ? PathfindingEngine.instance.nearestSearchLimit
                              : float.PositiveInfinity;
            float limitSqr = limit * limit;
            for (int w = 1;; w++)
            {
                if (cellSize * w > limit)
                    return new NearestNodeResult(best);
                bool touched = false;
                for (int xi = x - w; xi <= x + w; xi++)
                    Visit(xi, z + w, position, constraint, limitSqr, ref best, ref bestDistance, ref touched);
                for (int xi = x - w; xi <= x + w; xi++)
                    Visit(xi, z - w, position, constraint, limitSqr, ref best, ref bestDistance, ref touched);
                for (int zi = z - w + 1; zi <= z + w - 1; zi++)
                    Visit(x - w, zi, position, constraint, limitSqr, ref best, ref bestDistance, ref touched);
                for (int zi = z - w + 1; zi <= z + w - 1; zi++)
                    Visit(x + w, zi, position, constraint, limitSqr, ref best, ref bestDistance, ref touched);
                if (best != null)
                {
                    if (rings == 0)
                        return new NearestNodeResult(best);
                    rings--;
                }
                if (!touched)
                    return new NearestNodeResult(best);
            }
        }

        void Visit(int x, int z, Vector3 position, NodeConstraint constraint, float limitSqr, ref NavNode best,
                   ref float bestDistance, ref bool touched)
        {
            if (!Inside(x, z))
                return;
            touched = true;
            NavNode node = nodes[z * width + x];
            if (!constraint.Accepts(node))
                return;
            float d = (node.worldPosition - position).sqrMagnitude;
            if (d < bestDistance && d < limitSqr)
            {
                best = node;
                bestDistance = d;
            }
        }
    }
}
