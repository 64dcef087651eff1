using System;
using Pathfinding.Serialization;
using VarurIzorov;

namespace Pathfinding
{
    // The stored form of the graphs: a graph archive in `data`, and an optional start-up snapshot.
    // A load either replaces the graphs and links as a whole or, when the bytes are damaged, leaves
    // them as they were, with a warning.
    public partial class GraphData
    {
        public byte[] data;
        public uint dataChecksum;
        public byte[] cachedStartupData;
        public bool loadCacheAtStart;

        public byte[] ArchiveBytes() { return data; }

        public void SetArchiveBytes(byte[] bytes, uint checksum)
        {
            data = bytes;
            dataChecksum = checksum;
        }

        public byte[] SaveGraphsToBytes() { return SaveGraphsToBytes(null); }

        public byte[] SaveGraphsToBytes(GraphArchiveOptions options)
        {
            uint checksum;
            return SaveGraphsToBytes(options, out checksum);
        }

        public byte[] SaveGraphsToBytes(GraphArchiveOptions options, out uint checksum)
        {
            var serializer = new GraphArchiveSerializer(this, options ?? GraphArchiveOptions.SettingsOnly);
            serializer.BeginSave();
            serializer.SaveGraphs(graphs);
            serializer.SaveUserLinks(userLinks);
            serializer.SaveGraphNodes();
            serializer.SaveExtraData();
            byte[] bytes = serializer.EndSave();
            checksum = serializer.CurrentChecksum;
            return bytes;
        }

        public void StoreCacheBytes(GraphArchiveOptions options)
        {
            cachedStartupData = SaveGraphsToBytes(options);
            loadCacheAtStart = true;
        }

        public void LoadCacheBytes()
        {
            if (cachedStartupData == null || cachedStartupData.Length == 0)
            {
                Debug.LogError("There is no cached graph data to load");
                return;
            }
            LoadGraphsFromBytes(cachedStartupData);
        }

        public void LoadGraphsFromBytes()
        {
            if (data != null)
                LoadGraphsFromBytes(data);
        }

        public void LoadGraphsFromBytes(byte[] bytes)
        {
            NavGraph[] loaded;
            UserLink[] links;
            if (ReadArchive(bytes, 0, true, out loaded, out links))
            {
                graphs = loaded;
                userLinks = links;
            }
            FinishLoad();
        }

        public void AddGraphsFromBytes(byte[] bytes)
        {
            NavGraph[] loaded;
            UserLink[] links;
            NavGraph[] old = graphs ?? new NavGraph[0];
            UserLink[] oldLinks = userLinks ?? new UserLink[0];
            if (ReadArchive(bytes, old.Length, false, out loaded, out links))
            {
                var joined = new NavGraph[old.Length + loaded.Length];
                old.CopyTo(joined, 0);
                loaded.CopyTo(joined, old.Length);
                var joinedLinks = new UserLink[oldLinks.Length + links.Length];
                oldLinks.CopyTo(joinedLinks, 0);
                links.CopyTo(joinedLinks, oldLinks.Length);
                graphs = joined;
                userLinks = joinedLinks;
            }
            FinishLoad();
        }

        // Reads whole graphs, to stand from `firstIndex` on, or nothing: false when the bytes are neither
        // a graph archive nor (where `legacyToo`) an older graph file, or are damaged, or the graphs would
        // pass the limit of 32.
        bool ReadArchive(byte[] bytes, int firstIndex, bool legacyToo, out NavGraph[] loaded, out UserLink[] links)
        {
            if (bytes == null)
                throw new ArgumentException("There are no graph bytes to load");
            loaded = null;
            links = null;
            var serializer = new GraphArchiveSerializer(this);
            try
            {
                NavGraph[] read;
                UserLink[] readLinks;
                if (serializer.BeginLoad(bytes))
                {
                    read = serializer.LoadGraphs();
                    readLinks = serializer.LoadUserLinks();
                    serializer.LoadGraphNodes();
                    serializer.LoadExtraData();
                    serializer.AfterLoad();
                }
                else if (legacyToo)
                {
                    Debug.Log("The graph data is not a graph archive; reading it as an older graph file");
                    if (!DeserializeLegacy(new GraphSerializer(Active), bytes, out read, out readLinks))
                        return false;
                }
                else
                {
                    Debug.Log("The graph data is not a graph archive, so no graphs are loaded from it");
                    return false;
                }
                if (firstIndex + read.Length > kMaxGraphs)
                {
                    Debug.LogWarning("The graph data's " + read.Length + " graphs would pass the limit of " +
                                     kMaxGraphs + "; none is loaded");
                    return false;
                }
                // Nodes name their graph by its place in the array, wherever the stored data had it.
                for (int i = 0; i < read.Length; i++)
                {
                    foreach (NavNode node in read[i].nodes ?? new NavNode[0])
                        node.graphIndex = firstIndex + i;
                }
                loaded = read;
                links = readLinks;
                return true;
            }
            catch (Exception e)
            {
                Debug.LogWarning("The graph data is damaged, so no graphs are loaded from it: " + e.Message);
                return false;
            }
            finally
            {
                serializer.EndLoad();
            }
        }

        // Reads the bytes it is given as an older graph file.
        public bool DeserializeLegacy(GraphSerializer serializer, byte[] bytes, out NavGraph[] read,
                                      out UserLink[] readLinks)
        {
            read = new NavGraph[0];
            readLinks = new UserLink[0];
            if (bytes == null || bytes.Length == 0)
            {
                Debug.Log("There is no graph file to read");
                return true;
            }
            var watch = System.Diagnostics.Stopwatch.StartNew();
            GraphSerializer reader = serializer.OpenForReading(bytes);
            try
            {
                read = reader.ReadGraphs(out readLinks);
            }
            finally
            {
                reader.Close();
            }
            Debug.Log("Read the graph file in " +
                      ((float)(watch.Elapsed.Ticks * 0.0001)).ToString(PathMath.kMillisecondFormat) + " ms");
            if (read == null)
            {
                Debug.LogWarning("The graph file cannot be used, so no graphs are loaded from it");
                return false;
            }
            return true;
        }

        void FinishLoad()
        {
            if (PathfindingEngine.HasInstance && Active.graphData == this)
                Active.OnScanFinished();
        }
    }
}
