using System.Collections.Generic;
using System.IO;
using System.Text;
using VarurIzorov;

namespace Pathfinding
{
    // How many bytes a serializer writes between matching open and close calls on a stream, by name.
    public static class SizeProfiler
    {
        public struct SizeEntry
        {
            public long start;
            public long total;
            public bool open;
        }

        static readonly Dictionary<string, SizeEntry> entries = new Dictionary<string, SizeEntry>();
        static string trackedName = "";
        static bool trackedClosed;

        public static string TrackedName
        {
            get {
                return trackedName;
            }
        }

        public static bool TrackedClosed
        {
            get {
                return trackedClosed;
            }
        }

        public static void ClearEntries() { entries.Clear(); }

        public static void OpenEntry(string name, Stream stream, bool track)
        {
            SizeEntry entry;
            entries.TryGetValue(name, out entry);
            if (entry.open)
                Debug.LogWarning("The size entry \"" + name + "\" was opened again before it was closed");
            entry.start = stream.Position;
            entry.open = true;
            if (track)
            {
                trackedClosed = false;
                trackedName = name;
            }
            entries[name] = entry;
        }

        public static void CloseEntry(string name, Stream stream)
        {
            SizeEntry entry;
            if (!entries.TryGetValue(name, out entry))
            {
                Debug.LogError("There is no size entry \"" + name + "\" to close");
                return;
            }
            if (!entry.open)
            {
                Debug.LogWarning("The size entry \"" + name + "\" is not open");
                return;
            }
            trackedClosed = true;
            entry.total += stream.Position - entry.start;
            entry.open = false;
            entries[name] = entry;
        }

        public static SizeEntry Entry(string name) { return entries[name]; }

        public static void WriteReport()
        {
            var text = new StringBuilder("Serialized sizes\n");
            foreach (KeyValuePair<string, SizeEntry> entry in entries)
                text.Append(entry.Key).Append(": ").Append(PathMath.FormatCount((int)entry.Value.total)).Append('\n');
            Debug.Log(text.ToString());
        }
    }
}
