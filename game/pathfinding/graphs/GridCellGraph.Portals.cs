using System;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Links between neighbouring grid graphs, the portal corridor of a run of grid nodes, the
    // diagonal-passability test and the grid's gizmos.
    public partial class GridCellGraph
    {
        // Runs once per scan that registered it: links every border node to the other grids' cells
        // beyond that border within `linkMaxDistance`, both ways. Links are only added or re-costed.
        public void LinkToOtherGrids(PathfindingEngine engine)
        {
            PathfindingEngine.afterScan -= LinkToOtherGrids;
            if (!linkNeighbourGrids || !(linkMaxDistance > 0f) || engine == null || engine.graphData == null)
                return;
            int limit = (int)Math.Round((double)linkMaxDistance * Int3.Precision);
            Matrix4x4 toLocal = InverseMatrix();
            foreach (NavGraph graph in engine.graphData.GraphsOfClass(typeof(GridCellGraph)))
            {
                if (nodes == null || gridNodes == null || gridNodes.Length != width * depth)
                    return;
                var other = (GridCellGraph)graph;
                if (other == this || other.nodes == null)
                    continue;
                for (int x = 0; x < width; x++)
                    LinkAcross(other, x, 0, toLocal, limit, local => local.z <= 0f);
                for (int z = 0; z < depth; z++)
                    LinkAcross(other, 0, z, toLocal, limit, local => local.x <= 0f);
                for (int x = 0; x < width; x++)
                    LinkAcross(other, x, depth - 1, toLocal, limit, local => local.z >= depth - 1);
                for (int z = 0; z < depth; z++)
                    LinkAcross(other, width - 1, z, toLocal, limit, local => local.x >= width - 1);
            }
        }

        // A grid whose node count does not match its size has no cell to offer: the node is skipped.
        void LinkAcross(GridCellGraph other, int x, int z, Matrix4x4 toLocal, int limit, Func<Vector3, bool> beyond)
        {
            GridCellNode n = gridNodes[z * width + x];
            NavNode o = other.FindNearest(n.worldPosition).nearestNode;
            if (o == null || !beyond(toLocal.MultiplyPoint3x4(o.worldPosition)))
                return;
            int d = (n.position - o.position).RoundedLength;
            if (d > limit)
                return;
            n.Connect(o, d);
            o.Connect(n, d);
        }

        public void BuildPortalCorridor(NavNode[] path, int startIndex, int endIndex, List<Vector3> left,
                                        List<Vector3> right)
        {
            for (int i = startIndex; i < endIndex; i++)
                AddCellPortal((GridCellNode)path[i], (GridCellNode)path[i + 1], left, right);
        }

        public void AppendPortal(NavNode nodeA, NavNode nodeB, List<Vector3> left, List<Vector3> right) {}

        // The shared cell edge of two straight neighbours; a diagonal step goes round the first walkable
        // cell beside it, or through the midpoint when both are blocked; cells further apart add both
        // centres to both sides.
        public void AddCellPortal(GridCellNode a, GridCellNode b, List<Vector3> left, List<Vector3> right)
        {
            if (a == b)
                return;
            Vector3 p = a.worldPosition;
            Vector3 q = b.worldPosition;
            int xa = a.CellIndex() % width, za = a.CellIndex() / width;
            int xb = b.CellIndex() % width, zb = b.CellIndex() / width;
            int dx = Math.Abs(xa - xb), dz = Math.Abs(za - zb);
            if (dx > 1 || dz > 1)
            {
                left.Add(p);
                right.Add(p);
                left.Add(q);
                right.Add(q);
                return;
            }
            if (dx + dz <= 1)
            {
                Vector3 f = (q - p).normalized * cellSize * 0.5f;
                Vector3 s = Vector3.Cross(f, Vector3.up).normalized * cellSize * 0.5f;
                left.Add(p + f - s);
                right.Add(p + f + s);
                return;
            }
            GridCellNode detour = gridNodes[za * width + xb];
            if (!detour.walkable)
                detour = gridNodes[zb * width + xa];
            if (!detour.walkable)
            {
                Vector3 middle = (p + q) * 0.5f;
                left.Add(middle);
                right.Add(middle);
                return;
            }
            AddCellPortal(a, detour, left, right);
            AddCellPortal(detour, b, left, right);
        }

        // For directions 4 to 7: with eight neighbours the stored link, otherwise whether both straight
        // neighbours beside the diagonal are linked and both reach the diagonal cell.
        public bool DiagonalPassable(GridCellNode node, int direction)
        {
            if (neighbourMode == NeighbourMode.Eight)
                return node.HasGridLink(direction);
            int s1 = (direction - 4) % 4;
            int s2 = (direction - 3) % 4;
            if (!node.HasGridLink(s1) || !node.HasGridLink(s2))
                return false;
            GridCellNode a = gridNodes[node.CellIndex() + dirIndexOffsets[s1]];
            GridCellNode b = gridNodes[node.CellIndex() + dirIndexOffsets[s2]];
            if (!a.walkable || !b.walkable)
                return false;
            return b.HasGridLink(s1) && a.HasGridLink(s2);
        }

        // The grid's outline, the nodes' extra links (the base drawing), then every walkable cell's
        // grid links, or what the last search reached of them.
        public override void DrawGizmos(bool drawNodes)
        {
            Gizmos.matrix = rectMatrix;
            Gizmos.color = Color.white;
            Gizmos.DrawWireCube(Vector3.zero, new Vector3(clampedSize.x, 0f, clampedSize.y));
            Gizmos.matrix = Matrix4x4.identity;
            if (!drawNodes || gridNodes == null || nodes == null || nodes.Length != width * depth)
                return;
            base.DrawGizmos(drawNodes);
            PathfindingEngine host = PathfindingEngine.instance;
            SearchRunData runData = host != null ? host.lastSearchRunData : null;
            bool searchTree = host != null && host.drawSearchTree && runData != null;
            for (int z = 0; z < depth; z++)
            {
                for (int x = 0; x < width; x++)
                {
                    GridCellNode node = gridNodes[z * width + x];
                    if (node == null || !node.walkable)
                        continue;
                    Gizmos.color = GizmoColorOf(node, runData);
                    if (searchTree)
                    {
                        NavNode parent =
                            InLastSearch(node, host.lastSearchedPath) ? SearchParentOf(node, runData) : null;
                        if (parent != null)
                            Gizmos.DrawLine(node.worldPosition, parent.worldPosition);
                        continue;
                    }
                    for (int i = 0; i < 8; i++)
                        if (node.HasGridLink(i))
                            Gizmos.DrawLine(node.worldPosition,
                                            gridNodes[z * width + x + dirIndexOffsets[i]].worldPosition);
                }
            }
        }
    }
}
