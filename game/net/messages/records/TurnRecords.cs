// Turns, level-ups, room values and player flags of the actors in a room.
namespace qirn.Game
{
    public class TurnNotify
    {
        public uint ActorId { get; set; }
        public Point Pos { get; set; }
        public float Heading { get; set; }
    }

    public class TurnReq
    {
        public uint ActorId { get; set; }
        public Point Pos { get; set; }
        public float Heading { get; set; }
    }

    public class LevelUp
    {
        public uint PlayerNo { get; set; }
        public uint Level { get; set; }
    }

    public class RoomValueReq
    {
        public uint ActorId { get; set; }
        public uint Value { get; set; }
    }

    public class PlayerFlag
    {
        public uint ActorId { get; set; }
        public bool Flag { get; set; }
    }
}
