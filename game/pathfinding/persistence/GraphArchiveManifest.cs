using System;
using Newtonsoft.Json;
using Newtonsoft.Json.Converters;

namespace Pathfinding.Serialization
{
    // The table of contents of a graph archive: who wrote it and, per graph, its identifier, class and
    // node count.
    public class GraphArchiveManifest
    {
        [JsonConverter(typeof(VersionConverter))]
        public Version writerVersion;
        public string[] identifierTexts;
        public string[] classNames;
        public int[] graphNodeCounts;
        public int graphCount;
    }

    // What a save writes: with `includeNodes` the nodes and each graph's extra data, not only settings.
    public class GraphArchiveOptions
    {
        public bool includeNodes = true;
        public bool indentJson;

        public static GraphArchiveOptions SettingsOnly
        {
            get {
                return new GraphArchiveOptions { includeNodes = false };
            }
        }

        public static GraphArchiveOptions WithNodes
        {
            get {
                return new GraphArchiveOptions { includeNodes = true };
            }
        }
    }
}
