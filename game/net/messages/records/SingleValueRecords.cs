// Records of a single field.
namespace qirn.Game
{
    public class SingleNumber
    {
        public uint Value { get; set; }
    }

    public class TextNotify
    {
        // The stage object to trigger.
        public string ObjectName { get; set; }
    }

    public class ConnectionCheck
    {
        public uint ConnectionNo { get; set; }
    }

    public class RoomEventReq
    {
        public uint PlayerNo { get; set; }
    }
}
