using VarurIzorov;

// The loader sets the stored fields; the compiler cannot see that.
#pragma warning disable 649

// The network level: its server puts a boat on the water for every player to see, and each side
// logs who comes and goes.
public class Regatta : MonoBehaviour
{
    public GameObject boatPrefab;

    void Awake()
    {
        // A client started from the command line holds its messages until this level is in.
        Network.isMessageQueueRunning = true;
    }

    void Start()
    {
        if (Network.isServer)
            Network.Instantiate(boatPrefab, new Vector3(RegattaBoat.CourseRadius, 0, 0), Quaternion.identity, 0);
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        GameLog.Log("Player " + player + " joined the regatta");
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        GameLog.Log("Player " + player + " left the regatta");
        Network.RemoveRPCs(player);
        Network.DestroyPlayerObjects(player);
    }

    void OnConnectedToServer()
    {
        GameLog.Log("Joined the regatta as player " + Network.player);
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        GameLog.LogWarning("Could not join the regatta: " + error);
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        GameLog.Log("Left the regatta: " + reason);
    }
}
