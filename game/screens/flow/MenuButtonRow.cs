using VarurIzorov;

// The menu's bottom row: back to the character selection, and the home panel's shop, online and
// tower roads, with the home's own checks, from wherever the row shows.
public class MenuButtonRow : MonoBehaviour
{
    public void OnCharacterButton()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SwitchPanel(GameFlowController.FirstRunPanel, true);
    }

    public void OnShopButton()
    {
        HomeScreen home = Home;
        if (home != null)
            home.OnPanelCButton();
    }

    public void OnOnlineButton()
    {
        HomeScreen home = Home;
        if (home != null)
            home.OnOnlineMatchButton();
    }

    public void OnTowerButton()
    {
        HomeScreen home = Home;
        if (home != null)
            home.OnOfflineMatchButton();
    }

    static HomeScreen Home
    {
        get {
            GameFlowController flow = GameFlowController.Instance;
            GameObject panel = flow == null ? null : flow.GetPanel(GameFlowController.MainPanel).Instance;
            return panel == null ? null : panel.GetComponent(typeof(HomeScreen)) as HomeScreen;
        }
    }
}
