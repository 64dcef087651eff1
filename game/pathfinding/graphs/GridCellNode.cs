using System;
using System.Collections.Generic;

namespace Pathfinding
{
    // A cell of a grid graph. Its eight grid links are flag bits 0-7, one per direction of the graph's
    // direction tables; the neighbour is found by index in the graph's node array. `gridPosition` holds
    // the cell index (bits 0-23) and the graph's place in `gridRegistry` (bits 24-31, signed).
    public class GridCellNode : NavNode
    {
        public static GridCellGraph[] gridRegistry;

        public int gridPosition;

        public bool HasGridLinks() { return (flags & 0xFFu) != 0; }

        public bool HasGridLink(int i) { return (flags & (1u << i)) != 0; }

        public void SetGridLink(int i, bool value)
        {
            if (value)
                flags |= 1u << i;
            else
                flags &= ~(1u << i);
        }

        public void AddGridLinkBit(int i, int value) { flags |= (uint)value << i; }

        public int GridRegistryIndex() { return gridPosition >> 24; }

        public void SetGridRegistryIndex(int g) { gridPosition = (gridPosition & 0xFFFFFF) | (g << 24); }

        public int CellIndex() { return gridPosition & 0xFFFFFF; }

        public void SetCellIndex(int i) { gridPosition = (gridPosition & ~0xFFFFFF) | i; }

        public bool WalkableBackup() { return walkableBackup; }

        public void SetWalkableBackup(bool value) { walkableBackup = value; }

        public static int RegisterGridGraph(GridCellGraph graph)
        {
            if (gridRegistry == null)
            {
                gridRegistry = new GridCellGraph[1];
            }
            else
            {
                int found = Array.IndexOf(gridRegistry, graph);
                if (found >= 0)
                    return found;
                Array.Resize(ref gridRegistry, gridRegistry.Length + 1);
            }
            gridRegistry[gridRegistry.Length - 1] = graph;
            return gridRegistry.Length - 1;
        }

        public static void UnregisterGridGraph(GridCellGraph graph)
        {
            if (gridRegistry == null)
                return;
            int i = Array.IndexOf(gridRegistry, graph);
            if (i < 0)
                return;
            if (gridRegistry.Length == 1)
            {
                gridRegistry = null;
                return;
            }
            for (int j = i + 1; j < gridRegistry.Length; j++)
            {
                NavNode[] moved = gridRegistry[j].nodes;
                if (moved == null)
                    continue;
                foreach (NavNode node in moved)
                {
                    if (node != null)
                        ((GridCellNode)node).SetGridRegistryIndex(j - 1);
                }
            }
            var shrunk = new GridCellGraph[gridRegistry.Length - 1];
            Array.Copy(gridRegistry, 0, shrunk, 0, i);
            Array.Copy(gridRegistry, i + 1, shrunk, i, shrunk.Length - i);
            gridRegistry = shrunk;
        }

        GridCellGraph Graph
        {
            get {
                return gridRegistry[GridRegistryIndex()];
            }
        }

        GridCellNode Neighbour(GridCellGraph graph, int i)
        {
            return graph.gridNodes[CellIndex() + graph.dirIndexOffsets[i]];
        }

        bool InBounds(GridCellGraph graph, int i)
        {
            int index = CellIndex();
            int x = index % graph.width + graph.dirXSteps[i];
            int z = index / graph.width + graph.dirZSteps[i];
            return x >= 0 && x < graph.width && z >= 0 && z < graph.depth;
        }

        public void RefreshGridLinks()
        {
            GridCellGraph graph = Graph;
            int index = CellIndex();
            int x = index % graph.width;
            int z = index / graph.width;
            graph.ConnectNode(graph.gridNodes, x, z, this);
            for (int i = 0; i < 8; i++)
            {
                if (InBounds(graph, i))
                    graph.ConnectNode(graph.gridNodes, x + graph.dirXSteps[i], z + graph.dirZSteps[i],
                                      Neighbour(graph, i));
            }
        }

        public override bool Disconnect(NavNode node)
        {
            bool result = base.Disconnect(node);
            GridCellGraph graph = Graph;
            int index = CellIndex();
            graph.ConnectNode(graph.gridNodes, index % graph.width, index / graph.width, this);
            for (int i = 0; i < 8; i++)
            {
                if (InBounds(graph, i) && Neighbour(graph, i) == node)
                {
                    SetGridLink(i, false);
                    return true;
                }
            }
            return result;
        }

        public override void DropUnwalkableLinks()
        {
            base.DropUnwalkableLinks();
            RefreshGridLinks();
        }

        public override void SpreadArea(Stack<NavNode> stack, int newArea)
        {
            base.SpreadArea(stack, newArea);
            GridCellGraph graph = Graph;
            for (int i = 0; i < 8; i++)
            {
                if (!HasGridLink(i))
                    continue;
                GridCellNode other = Neighbour(graph, i);
                if (other.walkable && other.area != newArea)
                {
                    stack.Push(other);
                    other.area = newArea;
                }
            }
        }

        public override void Expand(SearchRunData runData, PathNode current, Int3 targetPosition, Path path)
        {
            base.Expand(runData, current, targetPosition, path);
            uint links = flags & 0xFFu;
            if (links == 0)
                return;
            GridCellGraph graph = Graph;
            GridCellNode[] cells = graph.gridNodes;
            int[] offsets = graph.dirIndexOffsets;
            int[] costs = graph.dirCosts;
            int index = CellIndex();
            ushort searchId = runData.pathId;
            for (int i = 0; i < 8; i++)
            {
                if ((links & (1u << i)) == 0)
                    continue;
                GridCellNode other = cells[index + offsets[i]];
                if (!path.IsNodeUsable(other))
                    continue;
                int linkCost = costs[i];
                PathNode reached = runData.Record(other);
                if (reached.pathId != searchId)
                {
                    reached.parent = current;
                    reached.pathId = searchId;
                    reached.cost = linkCost;
                    other.ComputeH(targetPosition, path.heuristicKind, path.heuristicWeight, reached);
                    ComputeG(reached, runData);
                    runData.openHeap.Push(reached);
                }
                else if (CostVia(current, other, linkCost, path) < reached.g)
                {
                    reached.cost = linkCost;
                    reached.parent = current;
                    other.PropagateG(reached, runData);
                }
                else if (CostVia(reached, this, linkCost, path) < current.g)
                {
                    current.parent = reached;
                    current.cost = linkCost;
                    PropagateG(current, runData);
                }
            }
        }

        public override void PropagateG(PathNode record, SearchRunData runData)
        {
            base.PropagateG(record, runData);
            GridCellGraph graph = Graph;
            for (int i = 0; i < 8; i++)
            {
                if (!HasGridLink(i))
                    continue;
                GridCellNode other = Neighbour(graph, i);
                PathNode reached = runData.Record(other);
                if (reached.parent == record && reached.pathId == runData.pathId)
                    other.PropagateG(reached, runData);
            }
        }
    }
}
