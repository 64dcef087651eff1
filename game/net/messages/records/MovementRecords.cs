// Moves, positions and actions of the characters in a room.
namespace qirn.Game
{
    public class MoveReq
    {
        public uint ActorId { get; set; }
        public Point From { get; set; }
        public Point To { get; set; }
    }

    public class MoveNotify
    {
        public uint ActorId { get; set; }
        public Point To { get; set; }
    }

    public class PlayerAction
    {
        public uint ActorId { get; set; }
        public Point From { get; set; }
        public float Heading { get; set; }
        // Looked up among the receiving character's own actions.
        public int Action { get; set; }
        public uint Value5 { get; set; }
        public uint TargetId { get; set; }
        public Point To { get; set; }
    }

    public class PositionSync
    {
        public uint ActorId { get; set; }
        public Point Position { get; set; }
        public float Heading { get; set; }
    }
}
