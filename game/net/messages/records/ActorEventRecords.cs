using System.Collections.Generic;

// Changes the server makes every client apply to its actors.
namespace qirn.Game
{
    public class MobEventReq
    {
        public uint PlayerNo { get; set; }
        public uint MobId { get; set; }
        public uint Value { get; set; }
    }

    public class TargetNotify
    {
        public uint ActorId { get; set; }
        public uint MobId { get; set; }
        public Kind110 Kind { get; set; }
    }

    public class ActorNotify
    {
        public uint ActorId { get; set; }
    }

    // Parallel lists: element i of each belongs to the actor in element i of ActorIds.
    public class ActorUpdateList
    {
        readonly List<uint> actorIds = new List<uint>();
        readonly List<int> intValues = new List<int>();
        readonly List<bool> flags = new List<bool>();
        readonly List<uint> uintValues = new List<uint>();

        public List<uint> ActorIds
        {
            get {
                return actorIds;
            }
        }
        public List<int> IntValues
        {
            get {
                return intValues;
            }
        }
        public List<bool> Flags
        {
            get {
                return flags;
            }
        }
        public List<uint> UintValues
        {
            get {
                return uintValues;
            }
        }
    }

    // Parallel lists, as in ActorUpdateList.
    public class ActorValueList
    {
        readonly List<uint> actorIds = new List<uint>();
        readonly List<int> intValues = new List<int>();
        readonly List<uint> uintValues = new List<uint>();

        public List<uint> ActorIds
        {
            get {
                return actorIds;
            }
        }
        public List<int> IntValues
        {
            get {
                return intValues;
            }
        }
        public List<uint> UintValues
        {
            get {
                return uintValues;
            }
        }
    }

    public class ActorActionNotify
    {
        public uint SourceId { get; set; }
        public uint ActorId { get; set; }
        public uint ActionId { get; set; }
        public uint ActionValue { get; set; }
        public Point Pos { get; set; }
        public float Heading { get; set; }
    }
}
