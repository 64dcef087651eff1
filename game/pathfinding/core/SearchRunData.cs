namespace Pathfinding
{
    // What one search loop keeps between paths: the path it works on, its open list and the id that
    // marks the nodes this search has reached.
    public class SearchRunData
    {
        public const int kOpenHeapCapacity = 512;

        public Path path;
        public NodeRunHeap openHeap;
        public ushort pathId;

        // After the 16-bit ids wrap, an old id left in a node could pass for the new search's.
        public void ClearPathIds()
        {
            PathfindingEngine.Log("Path ids wrapped: clearing the search marks of every node");
            if (!PathfindingEngine.HasInstance || PathfindingEngine.instance.graphs == null)
                return;
            foreach (NavGraph graph in PathfindingEngine.instance.graphs)
            {
                if (graph == null || graph.nodes == null)
                    continue;
                foreach (NavNode node in graph.nodes)
                {
                    if (node != null)
                        node.pathId = 0;
                }
            }
        }
    }
}
