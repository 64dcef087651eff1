using VarurIzorov;

namespace Pathfinding
{
    // The engine's gizmo pass: the graphs that show their gizmos draw themselves, then a cube marks
    // every unwalkable node. Only the scene's engine draws.
    public partial class PathfindingEngine
    {
        public void OnDrawGizmos()
        {
            if (!HasInstance)
                instance = this;
            else if (instance != this)
                return;
            NavGraph[] all = graphs;
            if (all == null)
                return;
            foreach (NavGraph graph in all)
                if (graph != null && graph.showGizmos)
                    graph.DrawGizmos(drawGraphs);
            if (drawUnwalkableNodes && drawGraphs)
            {
                Gizmos.color = DebugColorSettings.UnwalkableNodeColor;
                var cube = new Vector3(unwalkableCubeSize, unwalkableCubeSize, unwalkableCubeSize);
                foreach (NavGraph graph in all)
                {
                    if (graph == null || graph.nodes == null)
                        continue;
                    foreach (NavNode node in graph.nodes)
                        if (node != null && !node.walkable)
                            Gizmos.DrawCube(node.worldPosition, cube);
                }
            }
            if (gizmoDrawnCallback != null)
                gizmoDrawnCallback();
        }
    }
}
