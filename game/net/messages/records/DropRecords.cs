using System.Collections.Generic;

// Item drops on the ground, their pick-up, item effects and item counts.
namespace qirn.Game
{
    public class DropListNotify
    {
        readonly List<GroundDrop> drops = new List<GroundDrop>();

        public List<GroundDrop> Drops
        {
            get {
                return drops;
            }
        }
    }

    public class GroundDrop
    {
        // The actor that may see and take the drop; 0: everybody.
        public uint OwnerId { get; set; }
        public Point Pos { get; set; }
        public uint DropNo { get; set; }
        public DropItemInfo Item { get; set; }
        public bool Field5 { get; set; }
    }

    public class DropPickup
    {
        public uint PlayerNo { get; set; }
        public uint DropNo { get; set; }
        public uint ItemType { get; set; }
        // The sender's local date and time.
        public string TimeText { get; set; }
    }

    public class DropPickupAns
    {
        public uint PlayerNo { get; set; }
        public uint DropNo { get; set; }
        public uint ItemType { get; set; }
        // The new inventory entry's number.
        public ulong ItemSerial { get; set; }
        public bool Success { get; set; }
    }

    public class RewardEventReq
    {
        public uint PlayerNo { get; set; }
        public uint TargetPlayerNo { get; set; }
        public uint EffectKind { get; set; }
        public uint EffectValue { get; set; }
        public uint Count { get; set; }
    }

    public class ItemCountNotify
    {
        public uint ActorId { get; set; }
        public Kind113 Kind { get; set; }
        public uint Field3 { get; set; }
        public uint ItemType { get; set; }
        public uint Count { get; set; }
    }
}
