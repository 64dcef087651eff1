using VarurIzorov;

// Opened over the continue screen when the second currency does not cover a continue: says so,
// and closes on its button, leaving the continue screen as it was.
public class ChargePrompt : MonoBehaviour
{
    const string MessageKey = "continue_charge_short";
    const string CloseKey = "btn_ok";
    public const string ClosedText = "The charge prompt closes";

    public SpriteText messageText;
    public UIButton closeButton;

    void Start()
    {
        if (messageText != null)
            messageText.Text = string.Format(StageScene.Text(MessageKey), GameDataManager.BattleOfferPrice,
                                             GameState.GetSecondCurrency());
        if (closeButton != null)
            closeButton.Text = StageScene.Text(CloseKey);
    }

    public void OnCloseButton()
    {
        GameLog.Log(ClosedText);
        Destroy(gameObject);
    }
}
