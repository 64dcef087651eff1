using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Pathfinding
{
    // What a graph reads of its settings from a legacy graph file: keyed values through the serializer.
    public interface ISerializedGraphSettings
    {
        void LoadSettings(GraphSerializer serializer);
    }

    // What a graph reads of its nodes from a legacy graph file, beside the records the file keeps for
    // every node.
    public interface ISerializedGraphNodes : ISerializedGraphSettings
    {
        NavNode[] MakeNodes(int count);

        void LoadNodes(NavNode[] nodes, GraphSerializer serializer);
    }

    // Reads the older single-file form of the graphs: a bookmark table of named positions, a header
    // with the writer's version and the graphs' identifiers, keyed setting records and node sections.
    // Files of versions before 3.0.6 are read by the version readers, which differ in their object
    // references and user-link records. Writing this form is not supported.
    //
    // The file is outside input: every count and text length is checked against the bytes left before
    // anything is allocated, and a damaged file fails with an exception that the holder turns into a
    // warning and no graphs.
    public partial class GraphSerializer
    {
        public const int NodesFlag = 1;
        public const int LinksFlag = 2;
        public const int LinkCostsFlag = 4;
        public const int PositionsFlag = 8;
        public const int PackedPenaltiesFlag = 16;
        public const string kHeaderBookmark = "header";
        public const char kScopeSeparator = ':';
        public const char kNestingSeparator = '.';
        public static readonly Version kCurrentVersion = new Version(3, 1, 3);
        const int kEngineGameObject = -128;
        const int kEngineTransform = -129;

        // A set of option flags; a flag counts as set when all of its bits are.
        public struct BitMask
        {
            public int value;

            public BitMask(int value) { this.value = value; }

            public static implicit operator BitMask(int value) { return new BitMask(value); }

            public static implicit operator int(BitMask mask) { return mask.value; }

            public static bool operator ==(BitMask a, BitMask b) { return (a.value & b.value) == b.value; }

            public static bool operator !=(BitMask a, BitMask b) { return !(a == b); }

            public static BitMask operator +(BitMask a, BitMask b) { return a.value | b.value; }

            public static BitMask operator |(BitMask a, BitMask b) { return a.value | b.value; }

            public static BitMask operator&(BitMask a, BitMask b) { return a.value & b.value; }

            public static BitMask operator -(BitMask a, BitMask b) { return a.value & ~b.value; }

            public override bool Equals(object other) { return ((BitMask)other) == this; }

            public override int GetHashCode() { return value; }
        }

        public BinaryReader reader;
        public PathfindingEngine engine;
        public GraphData graphData;
        public string[] graphIdentifiers;
        public int[] graphRemap;
        public Dictionary<string, int> bookmarks = new Dictionary<string, int>();
        public string bookmarkPrefix = "";
        readonly List<NavNode> linkScratch = new List<NavNode>();
        readonly List<int> costScratch = new List<int>();
        public BitMask options = ~NodesFlag;

        public GraphSerializer() {}

        public GraphSerializer(PathfindingEngine engine)
        {
            this.engine = engine;
            graphData = engine != null ? engine.graphData : null;
        }

        public bool Has(int flag) { return options == flag; }

        long Remaining
        {
            get {
                return reader.BaseStream.Length - reader.BaseStream.Position;
            }
        }

        // Counts read from the file must fit in what is left of it at `bytesEach` bytes each.
        public int ReadCount(int bytesEach, string what)
        {
            int count = reader.ReadInt32();
            if (count < 0 || (long)count * bytesEach > Remaining)
                throw new InvalidDataException("The graph file claims " + count + " " + what + " where " + Remaining +
                                               " bytes are left");
            return count;
        }

        // The runtime's text form, its length checked against the bytes left.
        public string ReadText()
        {
            int length = 0;
            for (int shift = 0;; shift += 7)
            {
                if (shift > 28)
                    throw new InvalidDataException("A text length of the graph file is malformed");
                byte b = reader.ReadByte();
                length |= (b & 0x7F) << shift;
                if ((b & 0x80) == 0)
                    break;
            }
            if (length < 0 || length > Remaining)
                throw new InvalidDataException("A text of " + length + " bytes runs past the graph file");
            return Encoding.UTF8.GetString(reader.ReadBytes(length));
        }

        public GraphSerializer OpenForReading(byte[] bytes)
        {
            reader = new BinaryReader(new MemoryStream(bytes, false));
            ReadBookmarkTable();
            return ReadHeader();
        }

        public void ReadBookmarkTable()
        {
            Stream stream = reader.BaseStream;
            stream.Position = 0;
            int table = reader.ReadInt32();
            if (table < 4 || table > stream.Length)
                throw new InvalidDataException("The graph file's bookmark table at " + table + " lies outside its " +
                                               stream.Length + " bytes");
            stream.Position = table;
            int count = ReadCount(5, "bookmarks");
            for (int i = 0; i < count; i++)
            {
                string name = ReadText();
                int position = reader.ReadInt32();
                if (position < 0 || position > stream.Length)
                    throw new InvalidDataException("The bookmark " + name + " points outside the graph file");
                bookmarks[name] = position;
            }
            stream.Position = 4;
        }

        public GraphSerializer ReadHeader()
        {
            if (!SeekBookmark(kHeaderBookmark))
                throw new NullReferenceException("The graph file has no header");
            string versionText = ReadText();
            Version version;
            try
            {
                version = new Version(versionText);
            }
            catch (Exception e) when (e is FormatException || e is ArgumentException || e is OverflowException)
            {
                Debug.LogError("The graph file's version \"" + versionText + "\" cannot be read");
                throw new FormatException("The graph file's version cannot be read", e);
            }
            GraphSerializer chosen = this;
            if (version > kCurrentVersion)
            {
                Debug.LogError("The graph file was written by version " + version + ", newer than this reader's " +
                               kCurrentVersion + "; reading it anyway");
            }
            else if (version < kCurrentVersion)
            {
                Debug.LogWarning("The graph file was written by version " + version + ", older than this reader's " +
                                 kCurrentVersion);
                if (version < new Version(3, 0, 4))
                    chosen = new ReaderBefore304(engine);
                else if (version < new Version(3, 0, 5))
                    chosen = new ReaderBefore305(engine);
                else if (version < new Version(3, 0, 6))
                    chosen = new ReaderBefore306(engine);
                chosen.reader = reader;
                chosen.bookmarks = bookmarks;
            }
            int count = chosen.ReadCount(1, "graphs");
            chosen.graphIdentifiers = new string[count];
            for (int i = 0; i < count; i++)
                chosen.graphIdentifiers[i] = chosen.ReadText();
            chosen.options = reader.ReadInt32();
            return chosen;
        }

        public bool SeekBookmark(string name)
        {
            int position;
            if (!bookmarks.TryGetValue(name, out position))
                return false;
            reader.BaseStream.Position = position;
            return true;
        }

        public bool SeekScopedBookmark(string name) { return SeekBookmark(bookmarkPrefix + kScopeSeparator + name); }

        public static object DefaultOf(Type type) { return type.IsValueType ? Activator.CreateInstance(type) : null; }

        static object Fallback(Type type, object defaultValue) { return defaultValue ?? DefaultOf(type); }

        public object ReadValue(string key, Type type, object defaultValue)
        {
            if (!SeekScopedBookmark(key))
            {
                Debug.Log("The graph file has no value " + key + "; using " +
                          (defaultValue != null ? defaultValue.ToString() : "the default"));
                return Fallback(type, defaultValue);
            }
            byte tag = reader.ReadByte();
            if (tag == 0)
                return Fallback(type, defaultValue);
            if (tag == 2)
            {
                Debug.Log("The graph file could not store the value " + key);
                return Fallback(type, defaultValue);
            }
            if (type == typeof(int))
                return reader.ReadInt32();
            if (type == typeof(string))
                return ReadText();
            if (type == typeof(float))
                return reader.ReadSingle();
            if (type == typeof(bool))
                return reader.ReadBoolean();
            if (type == typeof(Vector3))
                return new Vector3(reader.ReadSingle(), reader.ReadSingle(), reader.ReadSingle());
            if (type == typeof(Vector2))
                return new Vector2(reader.ReadSingle(), reader.ReadSingle());
            if (type == typeof(Matrix4x4))
            {
                var matrix = new Matrix4x4();
                for (int i = 0; i < 16; i++)
                    matrix[i] = reader.ReadSingle();
                return matrix;
            }
            if (type == typeof(Bounds))
            {
                var bounds = new Bounds();
                bounds.center = new Vector3(reader.ReadSingle(), reader.ReadSingle(), reader.ReadSingle());
                bounds.extents = new Vector3(reader.ReadSingle(), reader.ReadSingle(), reader.ReadSingle());
                return bounds;
            }
            if (typeof(ISerializedGraphSettings).IsAssignableFrom(type) && type.GetConstructor(Type.EmptyTypes) != null)
            {
                var nested = (ISerializedGraphSettings)Activator.CreateInstance(type);
                string saved = bookmarkPrefix;
                bookmarkPrefix = bookmarkPrefix + key + kNestingSeparator;
                try
                {
                    nested.LoadSettings(this);
                }
                finally
                {
                    bookmarkPrefix = saved;
                }
                return nested;
            }
            Debug.LogError("The graph file cannot hold a value of type " + type);
            return Fallback(type, defaultValue);
        }

        // Reads the tag, identifier and name of a reference; false when there is nothing to resolve,
        // with `found` the object to return then.
        protected bool BeginReference(string key, Type type, Object defaultValue, out Object found, out int instanceId,
                                      out string name)
        {
            found = defaultValue;
            instanceId = 0;
            name = null;
            if (!SeekScopedBookmark(key))
            {
                Debug.Log("The graph file has no reference " + key);
                return false;
            }
            byte tag = reader.ReadByte();
            if (tag != 1)
            {
                if (tag == 2)
                    Debug.Log("The graph file could not store the reference " + key);
                return false;
            }
            instanceId = reader.ReadInt32();
            name = ReadText();
            if (instanceId == kEngineGameObject || instanceId == kEngineTransform)
            {
                found = engine == null
                            ? null
                            : (instanceId == kEngineGameObject ? (Object)engine.gameObject : engine.transform);
                return false;
            }
            found = null;
            return true;
        }

        protected static Object FromResources(string name, Type type)
        {
            Object[] candidates = Resources.LoadAll(name ?? "", type);
            foreach (Object candidate in candidates)
            {
                if (candidate.name == name)
                    return candidate;
            }
            return candidates.Length == 1 ? candidates[0] : null;
        }

        public virtual Object ReadObjectReference(string key, Type type, Object defaultValue)
        {
            Object found;
            int instanceId;
            string name;
            if (!BeginReference(key, type, defaultValue, out found, out instanceId, out name))
                return found;
            string holderId = ReadText();
            foreach (Object candidate in Object.FindObjectsOfType(typeof(UniqueIdHolder)))
            {
                var holder = (UniqueIdHolder)candidate;
                if (holder.uniqueId == holderId)
                    return type == typeof(GameObject) ? (Object)holder.gameObject : holder.GetComponent(type);
            }
            reader.ReadBoolean();
            return FromResources(name, type);
        }

        public void Close()
        {
            if (reader != null)
                reader.Close();
            reader = null;
        }
    }
}
