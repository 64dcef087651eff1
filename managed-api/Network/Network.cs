using System;

namespace VarurIzorov
{
    // The peer networking of scripts: one server and its clients, remote procedure calls through
    // network views, network instantiation and the buffer of calls kept for late joiners.
    public sealed partial class Network
    {
        const uint kAllGroups = 0xFFFFFFFF;

        Network() {}

        public static int TestConnection() { return TestConnection(false); }

        public static int TestConnectionNAT() { return TestConnectionNAT(false); }

        public static NetworkConnectionError InitializeServer(int connections, int listenPort)
        {
            return Internal_InitializeServerDeprecated(connections, listenPort);
        }

        static NetworkConnectionError Internal_ConnectToSingleIP(string IP, int remotePort, int localPort)
        {
            return Internal_ConnectToSingleIP(IP, remotePort, localPort, "");
        }

        static NetworkConnectionError Internal_ConnectToIPs(string[] IP, int remotePort, int localPort)
        {
            return Internal_ConnectToIPs(IP, remotePort, localPort, "");
        }

        public static NetworkConnectionError Connect(string IP, int remotePort)
        {
            return Internal_ConnectToSingleIP(IP, remotePort, 0, "");
        }

        public static NetworkConnectionError Connect(string IP, int remotePort, string password)
        {
            return Internal_ConnectToSingleIP(IP, remotePort, 0, password);
        }

        public static NetworkConnectionError Connect(string[] IPs, int remotePort)
        {
            return Internal_ConnectToIPs(IPs, remotePort, 0, "");
        }

        public static NetworkConnectionError Connect(string[] IPs, int remotePort, string password)
        {
            return Internal_ConnectToIPs(IPs, remotePort, 0, password);
        }

        // A server known by its GUID, reached through the NAT facilitator.
        public static NetworkConnectionError Connect(string GUID) { return Internal_ConnectToGuid(GUID, ""); }

        public static NetworkConnectionError Connect(string GUID, string password)
        {
            return Internal_ConnectToGuid(GUID, password);
        }

        // A host of a master server's list: by its GUID when it uses NAT, else at its addresses.
        public static NetworkConnectionError Connect(HostData hostData) { return Connect(hostData, ""); }

        public static NetworkConnectionError Connect(HostData hostData, string password)
        {
            if (hostData == null || hostData.guid == null)
                throw new NullReferenceException();
            if (hostData.guid.Length > 0 && hostData.useNat)
                return Connect(hostData.guid, password);
            return Connect(hostData.ip, hostData.port, password);
        }

        public static void Disconnect() { Disconnect(200); }

        public static NetworkPlayer player
        {
            get {
                return new NetworkPlayer(Internal_GetPlayer());
            }
        }

        public static NetworkViewID AllocateViewID()
        {
            NetworkViewID viewID;
            Internal_AllocateViewID(out viewID);
            return viewID;
        }

        public static void Destroy(GameObject gameObject)
        {
            if (gameObject == null)
                return;
            NetworkView view = gameObject.networkView;
            if (view != null)
                Destroy(view.viewID);
            else
                Debug.LogError("Couldn't destroy game object because no network view is attached to it.", gameObject);
        }

        public static void RemoveRPCs(NetworkPlayer playerID)
        {
            Internal_RemoveRPCs(playerID, NetworkViewID.unassigned, kAllGroups);
        }

        public static void RemoveRPCs(NetworkPlayer playerID, int group)
        {
            Internal_RemoveRPCs(playerID, NetworkViewID.unassigned, 1u << group);
        }

        public static void RemoveRPCs(NetworkViewID viewID)
        {
            Internal_RemoveRPCs(NetworkPlayer.unassignedPlayer, viewID, kAllGroups);
        }

        public static void RemoveGroupRPCs(int group)
        {
            Internal_RemoveRPCs(NetworkPlayer.unassignedPlayer, NetworkViewID.unassigned, 1u << group);
        }

        public static void SetSendingEnabled(int group, bool enabled) { Internal_SetSendingGlobal(group, enabled); }

        public static void SetSendingEnabled(NetworkPlayer player, int group, bool enabled)
        {
            Internal_SetSendingSpecific(player, group, enabled);
        }

        public static double time
        {
            get {
                double t;
                Internal_GetTime(out t);
                return t;
            }
        }
    }
}
