using VarurIzorov;

namespace Pathfinding
{
    // A loaded grid re-derives its layout from its settings and binds the stored nodes to their cells;
    // the nodes keep their stored positions.
    public partial class GridCellGraph
    {
        public override void OnLoaded()
        {
            UpdateLayout();
            BuildDirectionTables();
            if (nodes == null || nodes.Length == 0)
                return;
            if (nodes.Length != width * depth)
            {
                Debug.LogWarning("The grid graph's " + nodes.Length + " stored nodes do not fill its " + width + " x " + depth +
                                 " cells; it is left without nodes until it is scanned");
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
