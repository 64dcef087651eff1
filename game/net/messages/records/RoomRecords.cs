using System.Collections.Generic;

// Entering and leaving a multiplayer room, and the notices that keep its member list current.
namespace qirn.Game
{
    // Asks to enter a room, or to create one.
    public class RoomEnterReq
    {
        public uint ConnectionNo { get; set; }
        // The room to join; 0 creates a room or leaves the choice to the server.
        public uint RoomNo { get; set; }
        public PlayerInfo Player { get; set; }
        public RoomMode Mode { get; set; }
        public uint StageNo { get; set; }
        public uint Field6 { get; set; }
        public uint Field7 { get; set; }
        public uint Field8 { get; set; }
        // Set: the server chooses the room.
        public bool QuickEntry { get; set; }
        public uint Field10 { get; set; }
        public uint Field11 { get; set; }
    }

    public class RoomEnterAns
    {
        readonly List<PlayerInfo> players = new List<PlayerInfo>();
        readonly List<ResultEntry> teamEntries = new List<ResultEntry>();

        // 0: the player is in the room; any other member is a refusal.
        public Kind105 Result { get; set; }
        public uint RoomNo { get; set; }
        // Every player of the room, the local one included.
        public List<PlayerInfo> Players
        {
            get {
                return players;
            }
        }
        public uint HostId { get; set; }
        public uint DatagramPort { get; set; }
        public Kind106 HostFlag { get; set; }
        public RoomMode Mode { get; set; }
        // Read on a refusal only: no room could be found.
        public bool NoRoom { get; set; }
        public List<ResultEntry> TeamEntries
        {
            get {
                return teamEntries;
            }
        }
    }

    public class PlayerJoinNotify
    {
        public uint Field1 { get; set; }
        public PlayerInfo Player { get; set; }
        public ResultEntry TeamEntry { get; set; }
    }

    public class LeaveRoomReq
    {
        public uint ActorId { get; set; }
    }

    public class PlayerLeaveNotify
    {
        public uint ConnectionNo { get; set; }
        public uint ActorId { get; set; }
        // The room's host after the departure.
        public uint HostId { get; set; }
    }
}
