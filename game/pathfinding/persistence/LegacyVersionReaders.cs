using System;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Pathfinding
{
    // Files before 3.0.6 name objects by their scene path rather than an identifier holder.
    public class OldReferenceReader : GraphSerializer
    {
        public const string kPathSeparator = "/";

        public OldReferenceReader(PathfindingEngine engine) : base(engine) {}

        public override Object ReadObjectReference(string key, Type type, Object defaultValue)
        {
            Object found;
            int instanceId;
            string name;
            if (!BeginReference(key, type, defaultValue, out found, out instanceId, out name))
                return found;
            string scenePath = ReadText();
            Object candidate = null;
            GameObject atPath = scenePath.Length > 0 ? GameObject.Find(scenePath) : null;
            if (atPath != null)
            {
                if (type == typeof(GameObject))
                    return atPath;
                Component component = atPath.GetComponent(type);
                if (component != null && component.name == name)
                    return component;
                candidate = component;
            }
            reader.ReadBoolean();
            if (candidate != null)
                return candidate;
            Object last = null;
            foreach (Object loaded in Object.FindObjectsOfType(type))
            {
                if (loaded.GetInstanceID() == instanceId)
                    last = loaded;
            }
            return last ?? Resources.Load(name ?? "");
        }
    }

    // User links of 3.0.5 files: no enabled, walkability or penalty fields.
    public class ReaderBefore306 : OldReferenceReader
    {
        public ReaderBefore306(PathfindingEngine engine) : base(engine) {}

        protected override UserLink ReadUserLink()
        {
            var link = new UserLink { start = ReadVector(), end = ReadVector(), useOwnCost = reader.ReadBoolean(),
                                      cost = reader.ReadInt32(), oneWay = reader.ReadBoolean() };
            reader.ReadSingle();
            link.linkType = reader.ReadInt32();
            return link;
        }
    }

    // User links of 3.0.4 files: no own-cost flag either.
    public class ReaderBefore305 : ReaderBefore306
    {
        public ReaderBefore305(PathfindingEngine engine) : base(engine) {}

        protected override UserLink ReadUserLink()
        {
            var link = new UserLink { start = ReadVector(), end = ReadVector(), cost = reader.ReadInt32(),
                                      oneWay = reader.ReadBoolean() };
            reader.ReadSingle();
            link.linkType = reader.ReadInt32();
            return link;
        }
    }

    // User links of files before 3.0.4: no link type.
    public class ReaderBefore304 : ReaderBefore305
    {
        public ReaderBefore304(PathfindingEngine engine) : base(engine) {}

        protected override UserLink ReadUserLink()
        {
            var link = new UserLink { start = ReadVector(), end = ReadVector(), cost = reader.ReadInt32(),
                                      oneWay = reader.ReadBoolean() };
            reader.ReadSingle();
            return link;
        }
    }
}
