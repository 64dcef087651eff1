using System.Collections.Generic;

// Log-in to the room server and the binding of the datagram channel.
namespace qirn.Game
{
    public class LoginReq
    {
        public string LoginName { get; set; }
        public string Field2 { get; set; }
        public string Field3 { get; set; }
        public uint DataVersion { get; set; }
        public Kind97 Field5 { get; set; }
        public bool Field6 { get; set; }
    }

    public class LoginAns
    {
        // 0: logged in; any other member is a refusal.
        public Kind99 Result { get; set; }
        public uint ConnectionNumber { get; set; }
        public ulong AccountKey { get; set; }
        public ServerList Servers { get; set; }
    }

    public class ServerList
    {
        readonly List<ServerInfo> servers = new List<ServerInfo>();

        public List<ServerInfo> Servers
        {
            get {
                return servers;
            }
        }
    }

    public class ServerInfo
    {
        public uint Field1 { get; set; }
        public string Field2 { get; set; }
        public string Host { get; set; }
        public uint Port { get; set; }
        public uint Field5 { get; set; }
        public Kind139 Field6 { get; set; }
    }

    public class ReloginReq
    {
        public string LoginName { get; set; }
        public ulong AccountKey { get; set; }
        public uint DataVersion { get; set; }
    }

    public class RoomBindReq
    {
        public uint ConnectionNumber { get; set; }
        public uint LocalId { get; set; }
        public uint RoomNumber { get; set; }
    }

    public class RoomBindAns
    {
        public uint ConnectionNumber { get; set; }
    }

    public class NameKeyPair
    {
        public string Name { get; set; }
        public ulong Key { get; set; }
    }

    public class NumberKeyFlag
    {
        public uint Number { get; set; }
        public ulong Key { get; set; }
        public bool Flag { get; set; }
    }
}
