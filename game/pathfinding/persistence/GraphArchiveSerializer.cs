using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Text;
using Newtonsoft.Json;
using VarurIzorov;
using Crc32 = Pathfinding.Util.Crc32;

namespace Pathfinding.Serialization
{
    // Writes or reads one graph archive: a zip of each graph's settings as JSON, the user links, and
    // optionally the nodes (positions, penalties, flags, links) and each graph's extra data, with a
    // manifest last. Made anew for each save or load; main thread only (the JSON text builder is shared).
    //
    // Archives are outside input: every count and index is checked against the bytes that hold it
    // before anything is allocated or looked up, and stored class names resolve only among the graph
    // classes. A damaged archive fails the load with an exception naming what is wrong.
    public class GraphArchiveSerializer
    {
        public const string kManifestEntry = "meta.json";
        public const string kGraphPrefix = "graph";
        public const string kSettingsSuffix = ".json";
        public const string kUserLinksEntry = "connections.json";
        public const string kNodeDataSuffix = "_nodedata.bin";
        public const string kNodeLinksSuffix = "_nodelink.bin";
        public const string kExtraSuffix = "_graphext.bin";
        public static readonly Version kWriterVersion = new Version(3, 1, 3);
        const int kLinkPairBytes = 8;
        // No graph of a scene comes near this; an entry claiming more is damaged.
        const long kMaxEntryBytes = 512L * 1024 * 1024;

        static readonly StringBuilder sharedText = new StringBuilder();

        readonly GraphData graphData;
        JsonSerializerSettings jsonWriterConfig;
        JsonSerializerSettings jsonReaderConfig;
        ZipArchive archive;
        MemoryStream archiveStream;
        GraphArchiveManifest manifest;
        readonly GraphArchiveOptions options;
        NavGraph[] graphs;
        readonly Encoding textEncoding = new UTF8Encoding(false);
        uint runningChecksum = 0xFFFFFFFF;

        public GraphArchiveSerializer(GraphData graphData) : this(graphData, GraphArchiveOptions.SettingsOnly) {}

        public GraphArchiveSerializer(GraphData graphData, GraphArchiveOptions options)
        {
            this.graphData = graphData;
            this.options = options ?? GraphArchiveOptions.SettingsOnly;
        }

        public uint CurrentChecksum
        {
            get {
                return runningChecksum;
            }
        }

        static JsonSerializerSettings Config(bool indent)
        {
            return new JsonSerializerSettings {
                Converters = new List<JsonConverter> { new VectorJsonMapper(), new BoundsJsonMapper(),
                                                       new LayerMaskJsonMapper(), new MatrixJsonMapper(),
                                                       new IdentifierJsonMapper(), new EngineObjectJsonMapper() },
                Formatting = indent ? Formatting.Indented : Formatting.None,
                TypeNameHandling = TypeNameHandling.None,
                MaxDepth = 32,
            };
        }

        static string EntryName(int graph, string suffix) { return kGraphPrefix + graph + suffix; }

        public void BeginSave()
        {
            archiveStream = new MemoryStream();
            archive = new ZipArchive(archiveStream, ZipArchiveMode.Create, true, Encoding.UTF8);
            jsonWriterConfig = Config(options.indentJson);
            manifest = new GraphArchiveManifest();
        }

        string ToJson(object value)
        {
            sharedText.Length = 0;
            using (var writer = new StringWriter(sharedText)) JsonSerializer.Create(jsonWriterConfig)
                .Serialize(writer, value);
            return sharedText.ToString();
        }

        void AddEntry(string name, byte[] bytes)
        {
            runningChecksum = Crc32.Update(bytes, runningChecksum);
            using (Stream stream = archive.CreateEntry(name).Open()) stream.Write(bytes, 0, bytes.Length);
        }

        public void SaveGraphs(NavGraph[] toSave)
        {
            if (graphs != null)
                throw new InvalidOperationException("The graphs of this archive were already saved");
            if (archive == null)
                throw new NullReferenceException("The archive serializer was not opened for saving");
            graphs = toSave ?? new NavGraph[0];
            for (int i = 0; i < graphs.Length; i++)
                AddEntry(EntryName(i, kSettingsSuffix), textEncoding.GetBytes(ToJson(graphs[i])));
        }

        public void SaveUserLinks(UserLink[] links)
        {
            byte[] bytes = textEncoding.GetBytes(ToJson(links ?? new UserLink[0]));
            if (bytes.Length > 2)
                AddEntry(kUserLinksEntry, bytes);
        }

        public void SaveGraphNodes()
        {
            if (!options.includeNodes)
                return;
            if (graphs == null)
                throw new InvalidOperationException("The graphs must be saved before their nodes");
            for (int i = 0; i < graphs.Length; i++)
                AddEntry(EntryName(i, kNodeDataSuffix), NodeData(graphs[i]));
            for (int i = 0; i < graphs.Length; i++)
                AddEntry(EntryName(i, kNodeLinksSuffix), NodeLinks(graphs[i], i));
        }

        static byte[] NodeData(NavGraph graph)
        {
            NavNode[] nodes = graph.nodes ?? new NavNode[0];
            var stream = new MemoryStream(12 + 20 * nodes.Length);
            using (var writer = new BinaryWriter(stream))
            {
                writer.Write(1);
                foreach (NavNode node in nodes)
                {
                    Int3 p = node != null ? node.position : new Int3();
                    writer.Write(p.x);
                    writer.Write(p.y);
                    writer.Write(p.z);
                }
                writer.Write(2);
                foreach (NavNode node in nodes)
                    writer.Write(node != null ? node.penalty : 0u);
                writer.Write(3);
                foreach (NavNode node in nodes)
                    writer.Write(node != null ? node.flags : 0u);
            }
            return stream.ToArray();
        }

        static byte[] NodeLinks(NavGraph graph, int graphIndex)
        {
            var stream = new MemoryStream();
            using (var writer = new BinaryWriter(stream))
            {
                if (graph.nodes == null)
                    return new byte[0];
                for (int n = 0; n < graph.nodes.Length; n++)
                {
                    NavNode node = graph.nodes[n];
                    if (node == null || node.connections == null)
                    {
                        writer.Write((ushort)0);
                        continue;
                    }
                    if (node.connectionCosts == null || node.connectionCosts.Length != node.connections.Length)
                        throw new IndexOutOfRangeException("Node " + n + " of graph " + graphIndex + " has " +
                                                           node.connections.Length + " links but not as many costs");
                    // The count is 16 bits; links past it are not stored, so the entry stays readable.
                    int count = Math.Min(node.connections.Length, ushort.MaxValue);
                    writer.Write((ushort)count);
                    for (int k = 0; k < count; k++)
                    {
                        writer.Write(node.connections[k].globalIndex);
                        writer.Write(node.connectionCosts[k]);
                    }
                }
            }
            return stream.ToArray();
        }

        public void SaveExtraData()
        {
            if (!options.includeNodes)
                return;
            for (int i = 0; i < graphs.Length; i++)
            {
                byte[] extra = graphs[i].SaveExtraData();
                if (extra != null)
                    AddEntry(EntryName(i, kExtraSuffix), extra);
            }
        }

        public byte[] EndSave()
        {
            NavGraph[] all = graphData.graphs ?? new NavGraph[0];
            manifest.writerVersion = kWriterVersion;
            manifest.graphCount = all.Length;
            manifest.identifierTexts = new string[all.Length];
            manifest.classNames = new string[all.Length];
            manifest.graphNodeCounts = new int[all.Length];
            for (int i = 0; i < all.Length; i++)
            {
                manifest.identifierTexts[i] = all[i].graphId.ToString();
                manifest.classNames[i] = all[i].GetType().FullName;
                manifest.graphNodeCounts[i] = all[i].nodes != null ? all[i].nodes.Length : 0;
            }
            AddEntry(kManifestEntry, textEncoding.GetBytes(ToJson(manifest)));
            archive.Dispose();
            archive = null;
            byte[] bytes = archiveStream.ToArray();
            archiveStream = null;
            return bytes;
        }

        // False, with a warning, when the bytes are not a zip archive; a zip without a readable manifest
        // fails with an exception.
        public bool BeginLoad(byte[] bytes)
        {
            jsonReaderConfig = Config(false);
            archiveStream = new MemoryStream(bytes, false);
            try
            {
                archive = new ZipArchive(archiveStream, ZipArchiveMode.Read, true, Encoding.UTF8);
            }
            catch (Exception e) when (e is InvalidDataException || e is ArgumentException || e is IOException)
            {
                Debug.LogWarning("The graph data is not a graph archive: " + e.Message);
                archiveStream.Dispose();
                archiveStream = null;
                return false;
            }
            ZipArchiveEntry entry = archive.GetEntry(kManifestEntry);
            if (entry == null)
                throw new FileNotFoundException("The graph archive has no manifest");
            manifest = JsonConvert.DeserializeObject<GraphArchiveManifest>(ReadText(entry), jsonReaderConfig);
            CheckManifest();
            if (manifest.writerVersion > kWriterVersion)
                Debug.LogWarning("The graph archive was written by version " + manifest.writerVersion +
                                 ", newer than this reader's " + kWriterVersion + "; loading it anyway");
            else if (manifest.writerVersion < kWriterVersion)
                Debug.LogWarning("The graph archive was written by version " + manifest.writerVersion +
                                 ", older than this reader's " + kWriterVersion + "; loading it anyway");
            return true;
        }

        void CheckManifest()
        {
            if (manifest == null || manifest.writerVersion == null || manifest.identifierTexts == null ||
                manifest.classNames == null || manifest.graphNodeCounts == null)
                throw new InvalidDataException("The graph archive's manifest is incomplete");
            int n = manifest.graphCount;
            if (n < 0 || n > GraphData.kMaxGraphs)
                throw new InvalidDataException("The graph archive claims " + n + " graphs; a scene holds 0 to " +
                                               GraphData.kMaxGraphs);
            if (manifest.identifierTexts.Length != n || manifest.classNames.Length != n ||
                manifest.graphNodeCounts.Length != n)
                throw new InvalidDataException("The graph archive's manifest lists other than " + n + " graphs");
            foreach (int count in manifest.graphNodeCounts)
            {
                if (count < 0)
                    throw new InvalidDataException("The graph archive's manifest gives a negative node count");
            }
        }

        // The entry's bytes, refused when they are more than `limit` (a damaged size would otherwise
        // make the reader allocate what the archive claims).
        static byte[] Extract(ZipArchiveEntry entry, long limit)
        {
            if (entry.Length > limit || entry.Length < 0)
                throw new InvalidDataException("The archive entry " + entry.FullName + " is " + entry.Length +
                                               " bytes, more than " + limit);
            var bytes = new byte[entry.Length];
            using (Stream stream = entry.Open())
            {
                int read = 0;
                while (read < bytes.Length)
                {
                    int got = stream.Read(bytes, read, bytes.Length - read);
                    if (got <= 0)
                        throw new InvalidDataException("The archive entry " + entry.FullName + " ends early");
                    read += got;
                }
                if (stream.ReadByte() >= 0)
                    throw new InvalidDataException("The archive entry " + entry.FullName + " is longer than it says");
            }
            return bytes;
        }

        static string ReadText(ZipArchiveEntry entry)
        {
            using (var reader = new StreamReader(new MemoryStream(Extract(entry, kMaxEntryBytes)), Encoding.UTF8,
                                                 true)) return reader.ReadToEnd();
        }

        public Type ResolveGraphClass(int i)
        {
            string name = manifest.classNames[i];
            if (graphData.graphTypes == null)
                graphData.CollectGraphClasses();
            foreach (Type type in graphData.graphTypes)
            {
                if (type.FullName == name)
                    return type;
            }
            throw new InvalidDataException("There is no graph class " + name);
        }

        public NavGraph[] LoadGraphs()
        {
            graphs = new NavGraph[manifest.graphCount];
            for (int i = 0; i < graphs.Length; i++)
            {
                Type type = ResolveGraphClass(i);
                ZipArchiveEntry entry = archive.GetEntry(EntryName(i, kSettingsSuffix));
                if (entry == null)
                    throw new FileNotFoundException("The graph archive has no settings of graph " + i);
                string text = ReadText(entry);
                NavGraph graph = graphData.CreateGraph(type);
                JsonSerializer.Create(jsonReaderConfig).Populate(new StringReader(text), graph);
                graphs[i] = graph;
                string id = graph.graphId.ToString();
                if (id != manifest.identifierTexts[i])
                    throw new InvalidDataException("Graph " + i + " has the identifier " + id +
                                                   " but the manifest lists " + manifest.identifierTexts[i]);
            }
            return graphs;
        }

        public UserLink[] LoadUserLinks()
        {
            ZipArchiveEntry entry = archive.GetEntry(kUserLinksEntry);
            if (entry == null)
                return new UserLink[0];
            return JsonConvert.DeserializeObject<UserLink[]>(ReadText(entry), jsonReaderConfig) ?? new UserLink[0];
        }

        public void LoadGraphNodes()
        {
            var data = new byte[graphs.Length][];
            for (int i = 0; i < graphs.Length; i++)
            {
                ZipArchiveEntry entry = archive.GetEntry(EntryName(i, kNodeDataSuffix));
                int count = entry != null ? manifest.graphNodeCounts[i] : 0;
                if (entry != null)
                {
                    long expected = 12L + 20L * count;
                    if (entry.Length != expected)
                        throw new InvalidDataException("The node data of graph " + i + " is " + entry.Length +
                                                       " bytes, not the " + expected + " of " + count + " nodes");
                    data[i] = Extract(entry, expected);
                }
                graphs[i].nodes = graphs[i].MakeNodes(count);
            }
            for (int i = 0; i < graphs.Length; i++)
            {
                if (data[i] != null)
                    ReadNodeData(i, data[i]);
            }
            int total = 0;
            foreach (NavGraph graph in graphs)
                total += graph.nodes.Length;
            for (int i = 0; i < graphs.Length; i++)
            {
                ZipArchiveEntry entry = archive.GetEntry(EntryName(i, kNodeLinksSuffix));
                if (entry != null)
                    ReadNodeLinks(i,
                                  Extract(entry,
                                          Math.Min(kMaxEntryBytes, (2L + (long)kLinkPairBytes * ushort.MaxValue) *
                                                                       graphs[i].nodes.Length)),
                                  total);
            }
        }

        void ReadNodeData(int i, byte[] bytes)
        {
            NavNode[] nodes = graphs[i].nodes;
            using (var reader = new BinaryReader(new MemoryStream(bytes)))
            {
                ExpectMarker(reader, 1, i);
                foreach (NavNode node in nodes)
                    node.position = new Int3(reader.ReadInt32(), reader.ReadInt32(), reader.ReadInt32());
                ExpectMarker(reader, 2, i);
                foreach (NavNode node in nodes)
                    node.penalty = reader.ReadUInt32();
                ExpectMarker(reader, 3, i);
                foreach (NavNode node in nodes)
                    node.flags = reader.ReadUInt32();
            }
        }

        static void ExpectMarker(BinaryReader reader, int marker, int graph)
        {
            if (reader.ReadInt32() != marker)
                throw new InvalidDataException("The node data of graph " + graph + " lacks section marker " + marker +
                                               " at byte " + (reader.BaseStream.Position - 4));
        }

        void ReadNodeLinks(int i, byte[] bytes, int totalNodes)
        {
            NavNode[] nodes = graphs[i].nodes;
            using (var reader = new BinaryReader(new MemoryStream(bytes)))
            {
                long remaining = bytes.Length;
                foreach (NavNode node in nodes)
                {
                    if (remaining < 2)
                        throw new InvalidDataException("The node links of graph " + i + " end early");
                    int count = reader.ReadUInt16();
                    remaining -= 2;
                    if (remaining < (long)count * kLinkPairBytes)
                        throw new InvalidDataException("The node links of graph " + i + " claim " + count +
                                                       " links that the entry does not hold");
                    remaining -= (long)count * kLinkPairBytes;
                    node.connections = new NavNode[count];
                    node.connectionCosts = new int[count];
                    for (int k = 0; k < count; k++)
                    {
                        int index = reader.ReadInt32();
                        if (index < 0 || index >= totalNodes)
                            throw new InvalidDataException("A link of graph " + i + " names node " + index + " of " +
                                                           totalNodes);
                        node.connections[k] = NodeAtGlobalIndex(index);
                        node.connectionCosts[k] = reader.ReadInt32();
                    }
                }
            }
        }

        public NavNode NodeAtGlobalIndex(int index)
        {
            if (graphs == null)
                throw new InvalidOperationException("No graphs are loaded to look nodes up in");
            foreach (NavGraph graph in graphs)
            {
                int length = graph.nodes != null ? graph.nodes.Length : 0;
                if (index < length)
                    return graph.nodes[index];
                index -= length;
            }
            Debug.LogError("No graph holds node " + index + " past the last one");
            return null;
        }

        public void LoadExtraData()
        {
            for (int i = 0; i < graphs.Length; i++)
            {
                ZipArchiveEntry entry = archive.GetEntry(EntryName(i, kExtraSuffix));
                if (entry != null)
                    graphs[i].LoadExtraData(Extract(entry, kMaxEntryBytes));
            }
        }

        public void AfterLoad()
        {
            foreach (NavGraph graph in graphs)
                graph.OnLoaded();
        }

        public void EndLoad()
        {
            if (archive != null)
                archive.Dispose();
            if (archiveStream != null)
                archiveStream.Dispose();
            archive = null;
            archiveStream = null;
        }
    }
}
