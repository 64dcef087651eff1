using System;
using System.Collections.Generic;
using VarurIzorov;
using Guid = Pathfinding.Util.Guid;

namespace Pathfinding
{
    // The scene's graphs and user links, owned by the engine. A graph's index in `graphs` is the graph
    // index its nodes carry in 5 bits, so there are at most 32. `graphs` is only ever replaced by a new
    // array, never changed in place.
    public partial class GraphData
    {
        public const int kMaxGraphs = 32;

        public NavGraph[] graphs = new NavGraph[0];
        public UserLink[] userLinks = new UserLink[0];
        public Type[] graphTypes;
        public TriangleMeshGraph firstTriangleMeshGraph;
        public GridCellGraph firstGridGraph;
        public WaypointGraph firstWaypointGraph;

        public static PathfindingEngine Active
        {
            get {
                return PathfindingEngine.instance;
            }
        }

        public void SetUp()
        {
            userLinks = new UserLink[0];
            graphs = new NavGraph[0];
            if (loadCacheAtStart && cachedStartupData != null)
                LoadCacheBytes();
            else if (data != null)
                LoadGraphsFromBytes(data);
        }

        // Numbers every node slot over all graphs, empty slots included; returns the count.
        public int AssignNodeIndices()
        {
            int counter = 0;
            foreach (NavGraph graph in graphs)
            {
                if (graph == null || graph.nodes == null)
                    continue;
                foreach (NavNode node in graph.nodes)
                {
                    if (node != null)
                        node.globalIndex = counter;
                    counter++;
                }
            }
            return counter;
        }

        public void PrepareForSearch(int threadCount)
        {
            if (graphs == null)
                throw new InvalidOperationException("The graph data has no graph array to prepare for searching");
            Active.nodeCount = AssignNodeIndices();
            Active.VerifySearchSlots();
        }

        public void RefreshShortcuts()
        {
            firstTriangleMeshGraph = (TriangleMeshGraph)FirstGraphOfClass(typeof(TriangleMeshGraph));
            firstGridGraph = (GridCellGraph)FirstGraphOfClass(typeof(GridCellGraph));
            firstWaypointGraph = (WaypointGraph)FirstGraphOfClass(typeof(WaypointGraph));
        }

        public void CollectGraphClasses()
        {
            var found = new List<Type>();
            foreach (Type type in typeof(NavGraph).Assembly.GetTypes())
            {
                if (!type.IsAbstract && type.IsSubclassOf(typeof(NavGraph)))
                    found.Add(type);
            }
            graphTypes = found.ToArray();
        }

        public Type GraphClassByName(string className)
        {
            if (graphTypes == null)
                CollectGraphClasses();
            foreach (Type type in graphTypes)
            {
                if (type.Name == className)
                    return type;
            }
            return null;
        }

        public NavGraph CreateGraphByName(string className)
        {
            Debug.Log("Creating a graph of class " + className);
            Type type = GraphClassByName(className);
            if (type == null)
            {
                Debug.LogError("There is no graph class named " + className);
                return null;
            }
            return CreateGraph(type);
        }

        public NavGraph CreateGraph(Type type)
        {
            var graph = (NavGraph)Activator.CreateInstance(type);
            graph.engine = Active;
            return graph;
        }

        public NavGraph AddGraphByName(string className)
        {
            NavGraph graph = CreateGraphByName(className);
            if (graph != null)
                AddGraph(graph);
            return graph;
        }

        public NavGraph AddGraph(Type type)
        {
            if (graphTypes == null)
                CollectGraphClasses();
            if (Array.IndexOf(graphTypes, type) < 0)
            {
                Debug.LogError("Cannot add a graph of class " + type + ": it is not one of the " + graphTypes.Length +
                               " graph classes");
                return null;
            }
            NavGraph graph = CreateGraph(type);
            return AddGraph(graph) ? graph : null;
        }

        // Nodes name their graph in 5 bits, so a 33rd graph would share its number with another.
        public bool AddGraph(NavGraph graph)
        {
            if (graphs.Length >= kMaxGraphs)
            {
                Debug.LogError("A scene holds at most " + kMaxGraphs + " graphs; the graph is not added");
                return false;
            }
            var grown = new NavGraph[graphs.Length + 1];
            Array.Copy(graphs, grown, graphs.Length);
            grown[graphs.Length] = graph;
            graphs = grown;
            return true;
        }

        public void RemoveGraph(NavGraph graph)
        {
            var kept = new List<NavGraph>(graphs);
            kept.Remove(graph);
            graphs = kept.ToArray();
            graph.TeardownWhenSafe();
        }

        public static NavGraph GraphOfNode(NavNode node)
        {
            PathfindingEngine engine = Active;
            if (node == null || !PathfindingEngine.HasInstance || engine.graphData == null ||
                engine.graphData.graphs == null)
                return null;
            NavGraph[] all = engine.graphData.graphs;
            int index = node.graphIndex;
            return index < all.Length ? all[index] : null;
        }

        public NavNode GetNode(int graphIndex, int nodeIndex) { return GetNode(graphIndex, nodeIndex, graphs); }

        public NavNode GetNode(int graphIndex, int nodeIndex, NavGraph[] graphs)
        {
            if (graphs == null)
                return null;
            if (graphIndex < 0 || graphIndex >= graphs.Length)
            {
                Debug.LogError("Graph index " + graphIndex + " is out of range; the highest is " + (graphs.Length - 1));
                return null;
            }
            NavGraph graph = graphs[graphIndex];
            if (graph == null || graph.nodes == null)
                return null;
            if (nodeIndex < 0 || nodeIndex >= graph.nodes.Length)
            {
                Debug.LogError("Node index " + nodeIndex + " is out of range; the highest is " +
                               (graph.nodes.Length - 1));
                return null;
            }
            return graph.nodes[nodeIndex];
        }

        public NavGraph FirstGraphOfClass(Type type)
        {
            foreach (NavGraph graph in GraphsOfClass(type))
                return graph;
            return null;
        }

        public IEnumerable<NavGraph> GraphsOfClass(Type type)
        {
            if (graphs == null)
                yield break;
            for (int i = 0; i < graphs.Length; i++)
            {
                NavGraph graph = graphs[i];
                if (graph != null && graph.GetType() == type)
                    yield return graph;
            }
        }

        public IEnumerable<NavGraph> GraphsAcceptingUpdates()
        {
            if (graphs == null)
                yield break;
            for (int i = 0; i < graphs.Length; i++)
            {
                if (graphs[i] is IAreaUpdatable)
                    yield return graphs[i];
            }
        }

        public IEnumerable<NavGraph> GraphsWithPortals()
        {
            if (graphs == null)
                yield break;
            for (int i = 0; i < graphs.Length; i++)
            {
                if (graphs[i] is IPortalGraph)
                    yield return graphs[i];
            }
        }

        public int IndexOfGraph(NavGraph graph)
        {
            int index = Array.IndexOf(graphs, graph);
            if (index < 0)
                Debug.LogError("The graph is not among the scene's graphs");
            return index;
        }

        public int IndexOfGraphIdentifier(Guid id)
        {
            if (graphs == null)
                return -1;
            for (int i = 0; i < graphs.Length; i++)
            {
                if (graphs[i] == null)
                {
                    Debug.LogWarning("Graph slot " + i + " is empty");
                    continue;
                }
                if (graphs[i].graphId == id)
                    return i;
            }
            return -1;
        }

        public NavGraph FindGraphByIdentifier(Guid id)
        {
            int index = IndexOfGraphIdentifier(id);
            return index >= 0 ? graphs[index] : null;
        }
    }
}
