using System.IO;
using VarurIzorov;

namespace Pathfinding
{
    // A loaded grid re-derives its layout from its settings and binds the stored nodes to their cells.
    // From an archive the nodes keep their stored positions; an older graph file stores one height per
    // node and the layout gives the rest.
    public partial class GridCellGraph : ISerializedGraphNodes
    {
        const string kRequestedSizeKey = "requestedSize";
        const string kAllowCornerCuttingKey = "allowCornerCutting";
        const string kNeighbourModeKey = "neighbourMode";
        const string kCenterKey = "center";
        public const string kRotationKey = "rotation";
        const string kCellSizeKey = "cellSize";
        const string kProbeKey = "probe";
        const string kMaxStepKey = "maxStep";
        const string kStepAxisKey = "stepAxis";
        const string kMaxSlopeAngleKey = "maxSlopeAngle";
        const string kErosionPassesKey = "erosionPasses";
        const string kSlopePenaltyKey = "slopePenalty";
        const string kSlopePenaltyFactorKey = "slopePenaltyFactor";
        const string kHeightPenaltyKey = "heightPenalty";
        const string kHeightPenaltyOffsetKey = "heightPenaltyOffset";
        const string kHeightPenaltyFactorKey = "heightPenaltyFactor";
        const string kXStretchKey = "xStretch";

        public void LoadSettings(GraphSerializer s)
        {
            requestedSize = (Vector2)s.ReadValue(kRequestedSizeKey, typeof(Vector2), null);
            allowCornerCutting = (bool)s.ReadValue(kAllowCornerCuttingKey, typeof(bool), null);
            neighbourMode = (NeighbourMode)(int)s.ReadValue(kNeighbourModeKey, typeof(int), null);
            rotation = (Vector3)s.ReadValue(kRotationKey, typeof(Vector3), null);
            cellSize = (float)s.ReadValue(kCellSizeKey, typeof(float), null);
            probe = (CollisionProbe)s.ReadValue(kProbeKey, typeof(CollisionProbe), null) ?? new CollisionProbe();
            center = (Vector3)s.ReadValue(kCenterKey, typeof(Vector3), null);
            maxStep = (float)s.ReadValue(kMaxStepKey, typeof(float), null);
            stepAxis = (int)s.ReadValue(kStepAxisKey, typeof(int), 1);
            maxSlopeAngle = (float)s.ReadValue(kMaxSlopeAngleKey, typeof(float), 90f);
            erosionPasses = (int)s.ReadValue(kErosionPassesKey, typeof(int), null);
            slopePenalty = (bool)s.ReadValue(kSlopePenaltyKey, typeof(bool), null);
            slopePenaltyFactor = (float)s.ReadValue(kSlopePenaltyFactorKey, typeof(float), null);
            heightPenalty = (bool)s.ReadValue(kHeightPenaltyKey, typeof(bool), null);
            heightPenaltyOffset = (float)s.ReadValue(kHeightPenaltyOffsetKey, typeof(float), null);
            heightPenaltyFactor = (float)s.ReadValue(kHeightPenaltyFactorKey, typeof(float), null);
            xStretch = (float)s.ReadValue(kXStretchKey, typeof(float), 1f);
            UpdateLayout();
            BuildDirectionTables();
        }

        // One height per node, in whole units as 16 bits or exactly as floats; the node count must fill
        // the grid's cells.
        public void LoadNodes(NavNode[] loaded, GraphSerializer s)
        {
            UpdateLayout();
            BuildDirectionTables();
            if (loaded == null || loaded.Length == 0)
                return;
            if (loaded.Length != width * depth)
                throw new InvalidDataException("The grid graph file holds " + loaded.Length + " nodes for " + width +
                                               " x " + depth + " cells");
            gridNodes = new GridCellNode[loaded.Length];
            int registryIndex = GridCellNode.RegisterGridGraph(this);
            bool floats = s.reader.ReadBoolean();
            for (int z = 0; z < depth; z++)
            {
                for (int x = 0; x < width; x++)
                {
                    int i = z * width + x;
                    var node = loaded[i] as GridCellNode;
                    if (node == null)
                    {
                        Debug.LogError("A grid graph node is not a grid node; the nodes after it are not read");
                        return;
                    }
                    gridNodes[i] = node;
                    node.SetCellIndex(i);
                    node.SetGridRegistryIndex(registryIndex);
                    float h = floats ? s.reader.ReadSingle() : s.reader.ReadInt16();
                    node.position = (Int3)matrix.MultiplyPoint3x4(new Vector3(x + 0.5f, h, z + 0.5f));
                }
            }
        }

        public override void OnLoaded()
        {
            UpdateLayout();
            BuildDirectionTables();
            if (nodes == null || nodes.Length == 0)
                return;
            if (nodes.Length != width * depth)
            {
                Debug.LogWarning("The grid graph's " + nodes.Length + " stored nodes do not fill its " + width + " x " +
                                 depth + " cells; it is left without nodes until it is scanned");
                nodes = new GridCellNode[0];
                gridNodes = null;
                return;
            }
            gridNodes = new GridCellNode[nodes.Length];
            int registryIndex = GridCellNode.RegisterGridGraph(this);
            for (int z = 0; z < depth; z++)
            {
                for (int x = 0; x < width; x++)
                {
                    int i = z * width + x;
                    var node = nodes[i] as GridCellNode;
                    if (node == null)
                    {
                        Debug.LogError("A grid graph node is not a grid node; the nodes after it are not bound");
                        return;
                    }
                    gridNodes[i] = node;
                    node.SetCellIndex(i);
                    node.SetGridRegistryIndex(registryIndex);
                }
            }
        }
    }
}
