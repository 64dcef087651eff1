using System;
using Newtonsoft.Json;
using VarurIzorov;

namespace Pathfinding
{
    public enum NeighbourMode
    {
        Four = 0,
        Eight = 1,
    }

    // A rectangle of equal cells over the scene, one `GridCellNode` per cell on the ground below its
    // centre. A cell is walkable when the probe finds ground, no obstacle and no steep slope; walkable
    // cells link to their 4 or 8 neighbours when the height step between them is small enough.
    public partial class GridCellGraph : NavGraph, IAreaUpdatable, IPortalGraph
    {
        public const int kMaxCellsPerAxis = 1024;

        public Vector3 center;
        public Vector3 rotation;
        public Vector2 requestedSize = new Vector2(10f, 10f);
        public float cellSize = 1f;
        public float xStretch = 1f;
        public NeighbourMode neighbourMode = NeighbourMode.Eight;
        public bool allowCornerCutting = true;
        public float maxStep = 0.4f;
        public int stepAxis = 1;
        public float maxSlopeAngle = 90f;
        public int erosionPasses;
        public bool erodeWithTags;
        public int erosionBaseTag = 1;
        public bool heightPenalty;
        public float heightPenaltyOffset;
        public float heightPenaltyFactor = 1f;
        public bool slopePenalty;
        public float slopePenaltyFactor = 100f;
        public int extraSearchRings = 2;
        public bool linkNeighbourGrids;
        public float linkMaxDistance = 10f;
        public CollisionProbe probe = new CollisionProbe();

        // Derived from the settings by the layout; not stored.
        [JsonIgnore]
        public int width;
        [JsonIgnore]
        public int depth;
        [JsonIgnore]
        public Vector2 clampedSize;
        [JsonIgnore]
        public Matrix4x4 rectMatrix;
        [JsonIgnore]
        public GridCellNode[] gridNodes;
        [JsonIgnore]
        public readonly int[] dirIndexOffsets = new int[8];
        [JsonIgnore]
        public readonly int[] dirCosts = new int[8];
        [JsonIgnore]
        public readonly int[] dirXSteps = { 0, 1, 0, -1, 1, 1, -1, -1 };
        [JsonIgnore]
        public readonly int[] dirZSteps = { -1, 0, 1, 0, -1, 1, 1, -1 };
        int[] cornerCounts;

        public bool HasGridLayout() { return true; }

        public override NavNode[] MakeNodes(int count)
        {
            var made = new GridCellNode[count];
            for (int i = 0; i < count; i++)
                made[i] = new GridCellNode();
            nodes = made;
            return made;
        }

        public override void Teardown()
        {
            nodes = null;
            GridCellNode.UnregisterGridGraph(this);
            gridNodes = null;
        }

        public void UpdateLayout()
        {
            clampedSize = new Vector2(requestedSize.x * Mathf.Sign(requestedSize.x),
                                      requestedSize.y * Mathf.Sign(requestedSize.y));
            cellSize = Math.Max(cellSize, clampedSize.x / kMaxCellsPerAxis);
            cellSize = Math.Max(cellSize, clampedSize.y / kMaxCellsPerAxis);
            clampedSize.x = Math.Max(clampedSize.x, cellSize);
            clampedSize.y = Math.Max(clampedSize.y, cellSize);
            rectMatrix = Matrix4x4.TRS(center, Quaternion.Euler(rotation), new Vector3(xStretch, 1f, 1f));
            width = CellCount(clampedSize.x / cellSize);
            depth = CellCount(clampedSize.y / cellSize);
            Vector3 origin = rectMatrix.MultiplyPoint3x4(new Vector3(-clampedSize.x / 2f, 0f, -clampedSize.y / 2f));
            matrix = Matrix4x4.TRS(origin, Quaternion.Euler(rotation), new Vector3(cellSize * xStretch, 1f, cellSize));
        }

        static int CellCount(float quotient)
        {
            float ceiling = Mathf.Ceil(quotient);
            return Mathf.Approximately(quotient, ceiling) ? (int)ceiling : (int)Mathf.Floor(quotient);
        }

        public void SizeFromCellCounts()
        {
            requestedSize = new Vector2(width * cellSize, depth * cellSize);
            UpdateLayout();
        }

        public void BuildDirectionTables()
        {
            int[] offsets = { -width, 1, width, -1, -width + 1, width + 1, width - 1, -width - 1 };
            Array.Copy(offsets, dirIndexOffsets, 8);
            int straight = (int)Math.Round((double)cellSize * Int3.Precision);
            int diagonal = (int)Math.Round((double)cellSize * Math.Sqrt(2.0) * Int3.Precision);
            for (int i = 0; i < 8; i++)
                dirCosts[i] = i < 4 ? straight : diagonal;
        }

        public bool UsesSlopeLimit() { return Math.Abs(90f - maxSlopeAngle) > float.Epsilon; }

        public override void Scan()
        {
            PathfindingEngine.afterScan += LinkToOtherGrids;
            if (!(cellSize > 0f))
                return;
            UpdateLayout();
            if (width > kMaxCellsPerAxis || depth > kMaxCellsPerAxis)
            {
                Debug.LogError("The grid graph is too large: at most " + kMaxCellsPerAxis +
                               " cells along each side, not " + width + " x " + depth);
                return;
            }
            BuildDirectionTables();
            int registryIndex = GridCellNode.RegisterGridGraph(this);
            MakeNodes(width * depth);
            gridNodes = (GridCellNode[])nodes;
            if (probe == null)
                probe = new CollisionProbe();
            probe.Prepare(matrix, cellSize);
            for (int z = 0; z < depth; z++)
            {
                for (int x = 0; x < width; x++)
                {
                    GridCellNode node = gridNodes[z * width + x];
                    node.SetCellIndex(z * width + x);
                    PlaceNode(node, x, z);
                    node.SetGridRegistryIndex(registryIndex);
                }
            }
            for (int z = 0; z < depth; z++)
            {
                for (int x = 0; x < width; x++)
                    ConnectNode(gridNodes, x, z, gridNodes[z * width + x]);
            }
            ErodeArea();
        }

        public void PlaceNode(GridCellNode node, int x, int z)
        {
            node.position = (Int3)matrix.MultiplyPoint3x4(new Vector3(x + 0.5f, 0f, z + 0.5f));
            RaycastHit hit;
            bool walkable;
            node.position = (Int3)probe.FindGround((Vector3)node.position, out hit, out walkable);
            node.penalty = 0;
            if (heightPenalty)
                node.penalty =
                    ToPenalty(Math.Round((node.position.y - (double)heightPenaltyOffset) * heightPenaltyFactor));
            if (walkable && UsesSlopeLimit() && probe.testGround && hit.normal != Vector3.zero)
            {
                float a = Vector3.Dot(hit.normal.normalized, Vector3.up);
                if (slopePenalty)
                    node.penalty =
                        NavNode.SaturatingAdd(node.penalty, (long)Math.Round((1.0 - a) * slopePenaltyFactor));
                if (a < Mathf.Cos(maxSlopeAngle * Mathf.Deg2Rad))
                    walkable = false;
            }
            if (walkable)
                walkable = probe.IsFree((Vector3)node.position);
            node.walkable = walkable;
            node.SetWalkableBackup(walkable);
        }

        // A height below the offset costs nothing rather than wrapping to a huge unsigned penalty.
        static uint ToPenalty(double value)
        {
            return value <= 0 ? 0u : (value >= uint.MaxValue ? uint.MaxValue : (uint)value);
        }

        public void ConnectNode(GridCellNode[] cells, int x, int z, GridCellNode node)
        {
            node.flags &= ~0xFFu;
            if (!node.walkable)
                return;
            if (cornerCounts == null)
                cornerCounts = new int[4];
            Array.Clear(cornerCounts, 0, 4);
            int index = node.CellIndex();
            int previous = 3;
            for (int i = 0; i < 4; i++)
            {
                if (Inside(x + dirXSteps[i], z + dirZSteps[i]) && CanConnect(node, cells[index + dirIndexOffsets[i]]))
                {
                    node.SetGridLink(i, true);
                    cornerCounts[i]++;
                    cornerCounts[previous]++;
                }
                previous = i;
            }
            if (neighbourMode != NeighbourMode.Eight)
                return;
            for (int i = 0; i < 4; i++)
            {
                int diagonal = 4 + i;
                bool candidate = allowCornerCutting ? cornerCounts[i] >= 1 : cornerCounts[i] == 2;
                if (candidate && Inside(x + dirXSteps[diagonal], z + dirZSteps[diagonal]) &&
                    CanConnect(node, cells[index + dirIndexOffsets[diagonal]]))
                    node.SetGridLink(diagonal, true);
            }
        }

        bool Inside(int x, int z) { return x >= 0 && x < width && z >= 0 && z < depth; }

        public bool CanConnect(GridCellNode a, GridCellNode b)
        {
            if (!a.walkable || !b.walkable)
                return false;
            if (maxStep == 0f)
                return true;
            int axis = stepAxis == 0 || stepAxis == 1 ? stepAxis : 2;
            return Math.Abs((long)a.position[axis] - b.position[axis]) <= (double)maxStep * Int3.Precision;
        }

        public static void ReconnectNode(GridCellNode node)
        {
            var graph = GraphData.GraphOfNode(node) as GridCellGraph;
            if (graph == null)
                return;
            int index = node.CellIndex();
            graph.ConnectNode(graph.gridNodes, index % graph.width, index / graph.width, node);
        }
    }
}
