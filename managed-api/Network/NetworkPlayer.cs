namespace VarurIzorov
{
    // A connected player by index: 0 is the server, -1 no player.
    public partial struct NetworkPlayer
    {
        internal int index;

        public NetworkPlayer(string ip, int port)
        {
            index = -1;
            foreach (NetworkPlayer player in Network.connections)
                if (player.ipAddress == ip && player.port == port)
                    index = player.index;
        }

        internal NetworkPlayer(int index) { this.index = index; }

        bool IsSelf
        {
            get {
                return index == Internal_GetPlayerIndex();
            }
        }

        public string ipAddress
        {
            get {
                return IsSelf ? Internal_GetLocalIP() : Internal_GetIPAddress(index);
            }
        }

        public int port
        {
            get {
                return IsSelf ? Internal_GetLocalPort() : Internal_GetPort(index);
            }
        }

        // This peer's own address as the server that accepted it saw it, whichever player asks.
        public string externalAddress
        {
            get {
                return Internal_GetExternalIP();
            }
        }

        public int externalPort
        {
            get {
                return Internal_GetExternalPort();
            }
        }

        public string guid
        {
            get {
                return IsSelf ? Internal_GetLocalGUID() : Internal_GetGUID(index);
            }
        }

        public static NetworkPlayer unassignedPlayer
        {
            get {
                return new NetworkPlayer(-1);
            }
        }

        public override int GetHashCode() { return index.GetHashCode(); }

        public override bool Equals(object other)
        {
            return other is NetworkPlayer && ((NetworkPlayer)other).index == index;
        }

        public override string ToString() { return index.ToString(); }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }

        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
    }
}
