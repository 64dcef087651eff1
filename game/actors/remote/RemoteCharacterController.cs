using qirn.Game;

// Another player's character, rebuilt from the server's record and replaying what the server
// reports of it.
public partial class RemoteCharacterController : ActorController
{
    public PlayerInfo playerInfo;
    // The player's name as the server gave it; shown escaped on its label.
    public string displayName = "";
    public int level;
}
