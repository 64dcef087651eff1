using VarurIzorov;

// The dialog of a stage that cannot be loaded: its message, and a button that loads the title.
public class StageLoadErrorDialog : MonoBehaviour
{
    const string MessageKey = "stage_load_failed";
    const string ButtonKey = "btn_ok";

    public SpriteText messageLabel;
    public UISceneLoadButton confirmButton;

    public void Show(int stage)
    {
        if (messageLabel != null)
            messageLabel.Text = string.Format(GameState.GetText(MessageKey), stage);
        if (confirmButton != null)
        {
            confirmButton.Text = GameState.GetText(ButtonKey);
            confirmButton.sceneName = TitleScreen.TitleScene;
        }
    }
}
