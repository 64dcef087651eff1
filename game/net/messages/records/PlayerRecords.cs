using System.Collections.Generic;

// A player as the game server sees it in a room or a match.
namespace qirn.Game
{
    // A horizontal position in tenths of a world unit.
    public class Point
    {
        public int X { get; set; }
        public int Z { get; set; }
    }

    public class MoveInfo
    {
        public Point Position { get; set; }
        public Point Position2 { get; set; }
        // Heading in degrees about the vertical axis.
        public float Angle { get; set; }
    }

    public class UserInfo
    {
        public uint UserNo { get; set; }
        public string Name { get; set; }
        public uint CharacterKind { get; set; }
        public uint Field4 { get; set; }
        public ulong Exp { get; set; }
        public uint Field6 { get; set; }
        public string DeviceId { get; set; }
        public LanguageCode Language { get; set; }
    }

    public class ActorInfo
    {
        // Health; a remote player holding 0 spawns dead.
        public uint Field1 { get; set; }
        public uint Field2 { get; set; }
        // The actor id by which the room finds its players.
        public uint Field3 { get; set; }
        public MoveInfo Move { get; set; }
    }

    // One option of an item, with the progress of its item quest.
    public class ItemOption
    {
        public uint OptionName { get; set; }
        public int Value { get; set; }
        public bool QuestPending { get; set; }
        public uint QuestId { get; set; }
        public uint QuestProgress { get; set; }
    }

    public class DropItemInfo
    {
        readonly List<ItemOption> options = new List<ItemOption>();

        public uint ItemType { get; set; }
        public uint Count { get; set; }
        public uint Field3 { get; set; }
        public uint Field4 { get; set; }
        public uint Field5 { get; set; }
        public List<ItemOption> Options
        {
            get {
                return options;
            }
        }
    }

    public class ItemDropEntry
    {
        public bool Equipped { get; set; }
        public DropItemInfo Item { get; set; }
        public ulong Field3 { get; set; }
    }

    // One learned skill of a player.
    public class PlayerCounter
    {
        public uint SkillId { get; set; }
        public uint Value { get; set; }
    }

    public class PlayerInfo
    {
        readonly List<ItemDropEntry> items = new List<ItemDropEntry>();
        readonly List<PlayerCounter> skills = new List<PlayerCounter>();

        public UserInfo User { get; set; }
        public ActorInfo Actor { get; set; }
        // Equipped items first, then consumables.
        public List<ItemDropEntry> Items
        {
            get {
                return items;
            }
        }
        public List<PlayerCounter> Skills
        {
            get {
                return skills;
            }
        }
        // Set: side 2; clear: side 3.
        public bool TeamFlag { get; set; }
        public bool Ready { get; set; }
    }
}
