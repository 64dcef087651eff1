using VarurIzorov;

// Installs the UI root's class-wide dialog and blocker where the flow and the session's scene look
// for them, the root itself where the game data looks for it, and the checks of a shot's layout and of the
// character it shows.
static class RootLinks
{
    public static void Install()
    {
        if (FlowLinks.ShowOverlay == null)
            FlowLinks.ShowOverlay = (parent, depth) => UIRootController.ShowOverlay(parent, depth);
        if (FlowLinks.SetModalBlocker == null)
            FlowLinks.SetModalBlocker = UIRootController.SetModalBlocker;
        if (FlowLinks.DismissTopDialog == null)
            FlowLinks.DismissTopDialog = () =>
                ModalDialogController.DismissTop() || UIRootController.CloseBlockedPanel();
        if (DataLinks.CheckShownLayout == null)
            DataLinks.CheckShownLayout = shot =>
            {
                ShownLayoutCheck.Check(shot);
                ShownCharacterCheck.Check(shot);
            };
        if (DataLinks.FindUiRoot == null)
            DataLinks.FindUiRoot = () => UIRootController.FindForGameData();
    }
}
