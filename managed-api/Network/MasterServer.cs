namespace VarurIzorov
{
    // The master server: a host registers with it, and games ask it for the hosts of a game type.
    // Outcomes reach scripts as OnMasterServerEvent, OnFailedToConnectToMasterServer and
    // OnDisconnectedFromMasterServer.
    public sealed partial class MasterServer
    {
        MasterServer() {}

        public static void RegisterHost(string gameTypeName, string gameName)
        {
            RegisterHost(gameTypeName, gameName, "");
        }
    }
}
