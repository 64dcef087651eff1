using System;
using VarurIzorov;
using Random = VarurIzorov.Random;

// The first scene's start-up: brings in the user key and the save (retrying a failed read once,
// from the backup it put in place, or keeping both aside for a new game when neither reads), seeds the random generator and loads the title scene, the
// network level when the player was started as a network server or client, or the level that the
// environment variable MORVASK_LEVEL names (the demo's harbour is played so). The shell has
// refused a user folder that another player holds before the engine started.
public class GameBootstrap : MonoBehaviour
{
    public const string TitleScene = "Title";
    public const string NetworkScene = "Regatta";
    public const string LevelVariable = "MORVASK_LEVEL";

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        GameState.GetUserKey();
        int result = GameState.ReadSaveFile();
        // No copy that reads: the retry would report success over an empty record.
        if (result == GameState.NoBackup ||
            (result != GameState.ReadSucceeded && GameState.ReadSaveFile() != GameState.ReadSucceeded))
        {
            if (GameState.StartOver())
                result = GameState.SavesSetAside;
        }
        GameState.SetLoadResult(result);
        GameLog.Log("The save file was read with code " + result);
    }

    void Start()
    {
        Random.seed = unchecked((int)DateTime.Now.Ticks);
        // A player started as a network server or client has its peer running by now, though a
        // client stays disconnected until its server has set it up.
        string named = Environment.GetEnvironmentVariable(LevelVariable);
        bool network = Network.player.port != 0;
        enabled = false;
        Application.LoadLevelAsync(network ? NetworkScene : string.IsNullOrEmpty(named) ? TitleScene : named);
    }
}
