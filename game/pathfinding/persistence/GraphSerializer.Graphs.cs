using System;
using System.Collections.Generic;
using System.IO;
using VarurIzorov;
using Guid = Pathfinding.Util.Guid;

namespace Pathfinding
{
    // The graph, node and user-link sections of a legacy graph file, and the load of a whole file.
    public partial class GraphSerializer
    {
        public const string kSettingsBookmark = "graph";
        public const string kNodesBookmark = "nodes";
        public const char kNodeScopeSuffix = 'n';
        public const string kNodeDataBookmark = "data";
        public const string kNodeTailBookmark = "tail";
        public const string kUserLinksBookmark = "links";
        // Older files spelled the grid graph's class without its second l.
        const string kOldClassText = "GridCelGr";
        const string kNewClassText = "GridCellGr";
        const int kNodeIndexBits = 26;
        const int kNodeIndexMask = (1 << kNodeIndexBits) - 1;
        // Packed penalties and flags take two runs of at least 5 bytes per 255 nodes.
        const int kNodesPerPackedByte = 51;

        protected Vector3 ReadVector()
        {
            return new Vector3(reader.ReadSingle(), reader.ReadSingle(), reader.ReadSingle());
        }

        protected virtual UserLink ReadUserLink()
        {
            var link = new UserLink { start = ReadVector(), end = ReadVector(), useOwnCost = reader.ReadBoolean(),
                                      cost = reader.ReadInt32(), oneWay = reader.ReadBoolean() };
            reader.ReadSingle();
            link.linkType = reader.ReadInt32();
            link.enabled = reader.ReadBoolean();
            link.setsWalkability = reader.ReadBoolean();
            link.setsPenalty = reader.ReadBoolean();
            link.penalty = (int)reader.ReadUInt32();
            return link;
        }

        public UserLink[] ReadUserLinks()
        {
            if (!SeekBookmark(kUserLinksBookmark))
                return new UserLink[0];
            // Every form of the record holds at least its two vectors.
            var links = new UserLink[ReadCount(24, "user links")];
            for (int i = 0; i < links.Length; i++)
                links[i] = ReadUserLink();
            return links;
        }

        public void ReadGraphSettings(NavGraph graph, PathfindingEngine engine)
        {
            var settings = graph as ISerializedGraphNodes;
            if (settings == null)
            {
                Debug.LogError("A graph of class " + graph.GetType() + " cannot read its settings from a graph file");
                return;
            }
            reader.ReadBoolean();
            settings.LoadSettings(this);
        }

        public void MatchGraphs(NavGraph[] graphs)
        {
            graphRemap = new int[graphIdentifiers.Length];
            for (int i = 0; i < graphRemap.Length; i++)
            {
                graphRemap[i] = -1;
                for (int g = 0; g < graphs.Length; g++)
                {
                    if (graphs[g] != null && graphs[g].graphId.ToString() == graphIdentifiers[i])
                        graphRemap[i] = g;
                }
            }
        }

        // Makes a graph's nodes from its node section's count, before any section is read, so that
        // links into graphs later in the file find their nodes.
        public void PrepareNodes(NavGraph graph, int graphIndex)
        {
            if (!Has(NodesFlag))
                return;
            var serialized = graph as ISerializedGraphNodes;
            if (serialized == null)
            {
                Debug.LogError("A graph of class " + graph.GetType() + " cannot read its nodes from a graph file");
                return;
            }
            int count = reader.ReadInt32();
            int recordBytes =
                (Has(PositionsFlag) ? 12 : 0) + (Has(PackedPenaltiesFlag) ? 0 : 8) + (Has(LinksFlag) ? 1 : 0);
            long limit = recordBytes > 0 ? reader.BaseStream.Length / recordBytes
                                         : reader.BaseStream.Length * kNodesPerPackedByte;
            if (count < 0 || count > limit)
                throw new InvalidDataException("Graph " + graphIndex + " of the graph file claims " + count +
                                               " nodes that the file cannot hold");
            graph.nodes = serialized.MakeNodes(count);
            foreach (NavNode node in graph.nodes)
                node.graphIndex = graphIndex;
        }

        public void ReadNodes(NavGraph graph, NavGraph[] graphs, int graphIndex, PathfindingEngine engine)
        {
            var serialized = graph as ISerializedGraphNodes;
            if (!Has(NodesFlag) || serialized == null || graph.nodes == null || graph.nodes.Length == 0)
                return;
            Debug.Log("Reading " + graph.nodes.Length + " nodes of graph " + graphIndex);
            if (!SeekScopedBookmark(kNodeDataBookmark))
                Debug.LogError("The graph file has no node data for graph " + graphIndex);
            serialized.LoadNodes(graph.nodes, this);
            if (!SeekScopedBookmark(kNodeTailBookmark))
                Debug.LogError("The graph file has no node records for graph " + graphIndex);
            if (Has(PackedPenaltiesFlag))
            {
                ReadRuns(graph.nodes, (node, value) => node.penalty = (uint)value, "penalty");
                ReadRuns(graph.nodes, (node, value) => node.flags = (uint)value, "flag");
            }
            foreach (NavNode node in graph.nodes)
                ReadNodeRecord(node, graphs, graphIndex, reader);
        }

        void ReadRuns(NavNode[] nodes, Action<NavNode, int> apply, string what)
        {
            int start = 0;
            while (start < nodes.Length)
            {
                int run = reader.ReadByte();
                int value = reader.ReadInt32();
                int end = start + run;
                if (end > nodes.Length)
                {
                    Debug.LogError("A " + what + " run of " + run + " ends at node " + end + " of " + nodes.Length +
                                   ", from " + start);
                    end = nodes.Length;
                }
                // A run of no nodes would never reach the end of the nodes.
                if (run == 0)
                    throw new InvalidDataException("A " + what + " run of the graph file covers no nodes");
                for (int i = start; i < end; i++)
                    apply(nodes[i], value);
                start = end;
            }
        }

        // Links name their target by file graph (6 bits) and node (26 bits); a target that is not
        // there is dropped.
        public void ReadNodeRecord(NavNode node, NavGraph[] graphs, int graphIndex, BinaryReader input)
        {
            if (Has(PositionsFlag))
                node.position = new Int3(input.ReadInt32(), input.ReadInt32(), input.ReadInt32());
            if (!Has(PackedPenaltiesFlag))
            {
                node.penalty = (uint)input.ReadInt32();
                node.flags = (uint)input.ReadInt32();
            }
            if (!Has(LinksFlag))
                return;
            linkScratch.Clear();
            costScratch.Clear();
            int count = input.ReadByte();
            for (int k = 0; k < count; k++)
            {
                int packed = input.ReadInt32();
                int cost = input.ReadInt32();
                int targetGraph = (packed >> kNodeIndexBits) & 0x3F;
                bool reverse = targetGraph != graphIndex && input.ReadBoolean();
                if (targetGraph >= graphRemap.Length)
                    throw new InvalidDataException("A link names graph " + targetGraph + " of the file's " +
                                                   graphRemap.Length);
                NavNode target = graphData.GetNode(graphRemap[targetGraph], packed & kNodeIndexMask, graphs);
                if (target == null)
                    continue;
                linkScratch.Add(target);
                if (Has(LinkCostsFlag))
                    costScratch.Add(cost);
                if (reverse)
                    target.Connect(node, cost);
            }
            node.connections = linkScratch.ToArray();
            node.connectionCosts = Has(LinkCostsFlag) ? costScratch.ToArray() : new int[linkScratch.Count];
        }

        // Reads every graph and the user links of an opened file; null when the file's graph counts
        // disagree or a graph class is unknown.
        public NavGraph[] ReadGraphs(out UserLink[] links)
        {
            links = null;
            int a = reader.ReadInt32();
            int b = reader.ReadInt32();
            if (a != b)
            {
                Debug.LogError("The graph file gives two graph counts, " + a + " and " + b);
                return null;
            }
            if (a < 0 || a > GraphData.kMaxGraphs || a > graphIdentifiers.Length)
                throw new InvalidDataException("The graph file claims " + a + " graphs");
            var graphs = new NavGraph[a];
            for (int i = 0; i < a; i++)
            {
                if (!SeekBookmark(kSettingsBookmark + i))
                {
                    Debug.LogError("The graph file has no settings of graph " + i);
                    Debug.Log("The graph file holds " + bookmarks.Count + " bookmarks");
                    foreach (string name in bookmarks.Keys)
                        Debug.Log("Bookmark " + name);
                    continue;
                }
                string className = ReadText().Replace(kOldClassText, kNewClassText);
                var id = new Guid(ReadText());
                NavGraph graph = graphData.FindGraphByIdentifier(id);
                if (graph == null)
                {
                    Type type = ResolveGraphClass(className);
                    graph = type != null ? graphData.CreateGraph(type) : null;
                }
                if (graph == null)
                {
                    Debug.LogError("The graph file names the unknown graph class " + className);
                    return null;
                }
                graph.graphId = id;
                bookmarkPrefix = i.ToString();
                ReadGraphSettings(graph, engine);
                bookmarkPrefix = "";
                graphs[i] = graph;
            }
            MatchGraphs(graphs);
            var nodeOptions = new int[a];
            for (int i = 0; i < a; i++)
            {
                if (graphs[i] == null || !SeekBookmark(kNodesBookmark + i))
                    continue;
                options = nodeOptions[i] = reader.ReadInt32();
                PrepareNodes(graphs[i], i);
            }
            for (int i = 0; i < a; i++)
            {
                if (graphs[i] == null || !SeekBookmark(kNodesBookmark + i))
                    continue;
                options = nodeOptions[i];
                bookmarkPrefix = i.ToString() + kNodeScopeSuffix;
                ReadNodes(graphs[i], graphs, i, engine);
                bookmarkPrefix = "";
            }
            links = ReadUserLinks();
            var kept = new List<NavGraph>();
            foreach (NavGraph graph in graphs)
            {
                if (graph != null)
                    kept.Add(graph);
            }
            return kept.ToArray();
        }

        // Full type names resolve only among the holder's graph classes.
        Type ResolveGraphClass(string className)
        {
            if (graphData.graphTypes == null)
                graphData.CollectGraphClasses();
            foreach (Type type in graphData.graphTypes)
            {
                if (type.FullName == className)
                    return type;
            }
            return null;
        }
    }
}
