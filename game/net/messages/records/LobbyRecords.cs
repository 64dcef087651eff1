// The lobby of a room before the match: ready flags, the start, team choice.
namespace qirn.Game
{
    public class PlayerReady
    {
        public uint ActorId { get; set; }
        public bool Ready { get; set; }
    }

    public class StartSignal
    {
        public uint ActorId { get; set; }
        // Set: the room begins its start sequence.
        public bool Start { get; set; }
    }

    public class StartAns
    {
        public uint ActorId { get; set; }
        public bool Accepted { get; set; }
    }

    public class TeamSelectReq
    {
        public uint ActorId { get; set; }
        public bool Team { get; set; }
    }

    public class TeamSelectAns
    {
        public uint ActorId { get; set; }
        public bool Team { get; set; }
        // Clear: nothing changed.
        public bool Applied { get; set; }
    }

    public class PlayerEventReq
    {
        public uint ActorId { get; set; }
    }
}
