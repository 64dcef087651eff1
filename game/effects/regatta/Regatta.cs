using VarurIzorov;

// The loader sets the stored fields; the compiler cannot see that.
#pragma warning disable 649

// The network level: its server puts a boat on the water for every player to see, and each side
// logs who comes and goes. A client whose server is gone, or never answered, says so on the screen:
// its boat no longer moves.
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

    void OnPlayerConnected(NetworkPlayer player) { GameLog.Log("Player " + player + " joined the regatta"); }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        GameLog.Log("Player " + player + " left the regatta");
        Network.RemoveRPCs(player);
        Network.DestroyPlayerObjects(player);
    }

    void OnConnectedToServer() { GameLog.Log("Joined the regatta as player " + Network.player); }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        GameLog.LogWarning("Could not join the regatta: " + error);
        message = "Could not join the regatta: " + error;
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        GameLog.Log("Left the regatta: " + reason);
        if (!Network.isServer)
            message = reason == NetworkDisconnection.LostConnection ? "The regatta's server stopped answering"
                                                                    : "The regatta's server ended the regatta";
    }

    string message;
    bool messageShown;

    void OnGUI()
    {
        if (message == null)
            return;
        GUI.Label(new Rect(0, 0, Screen.width, 40), message);
        if (messageShown)
            return;
        messageShown = true;
        GameLog.Log("The regatta shows: " + message);
    }
}
