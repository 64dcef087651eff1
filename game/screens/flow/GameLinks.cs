using VarurIzorov;

// The boot scene's installer of the links the lower layers call up through: the item manager as
// the network manager's drop handlers see it, the session's report of the user's state that the
// daily check sends, the characters the menu moves and the UI root the game data shows through.
// Kept across scene loads with the other resident managers.
public class GameLinks : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        if (NetScene.Items == null)
            NetScene.Items = new NetItemsLink();
        if (DataLinks.ReportUserState == null)
            DataLinks.ReportUserState = ReportUserState;
        if (FlowLinks.Characters == null)
            FlowLinks.Characters = new FlowCharacters();
        if (FlowLinks.BuildItemModel == null)
            FlowLinks.BuildItemModel = ShopScreen.CreateItemIcon;
        RootLinks.Install();
    }

    static void ReportUserState()
    {
        // The daily check runs as the menu wakes, often before the login: the gate sends the report
        // at once or as the login is answered, never drops it.
        ServerSession session = ServerSession.Instance;
        if (session != null)
            session.ReportCharactersWhenLoggedIn();
    }
}
