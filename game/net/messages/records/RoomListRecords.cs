using System.Collections.Generic;

// The room list asked for by a screen, and the per-player numbers of a result.
namespace qirn.Game
{
    public class RoomListReq
    {
        public RoomMode Mode { get; set; }
    }

    public class RoomInfo
    {
        public uint Field1 { get; set; }
        public uint Field2 { get; set; }
        public uint Field3 { get; set; }
        public uint Field4 { get; set; }
        public string Text { get; set; }
        public RoomMode Mode { get; set; }
        public Kind106 Flag { get; set; }
    }

    public class RoomListAns
    {
        readonly List<RoomInfo> rooms = new List<RoomInfo>();

        public uint Field1 { get; set; }
        public List<RoomInfo> Rooms
        {
            get {
                return rooms;
            }
        }
        // The number the requesting screen shows.
        public uint Field3 { get; set; }
        public uint Field4 { get; set; }
    }

    public class ResultEntry
    {
        public uint EntryId { get; set; }
        public uint ValueA { get; set; }
        public uint ValueB { get; set; }
    }
}
