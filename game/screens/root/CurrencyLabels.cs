using VarurIzorov;

// The player's three currency amounts in three texts, redrawn whenever the balances are shown
// (GameState.ShowBalances) and as they come back into view. The last one started is the current
// instance.
public class CurrencyLabels : MonoBehaviour
{
    static CurrencyLabels current;

    public SpriteText firstLabel;
    public SpriteText secondLabel;
    public SpriteText thirdLabel;

    // Null until one has started, and once its object is destroyed.
    public static CurrencyLabels Current
    {
        get {
            return current;
        }
    }

    bool started;

    void Start()
    {
        current = this;
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        GameState.BalancesShown += Show;
        Refresh();
        started = true;
    }

    // A panel above may have changed a balance while these labels were hidden with theirs.
    void OnEnable()
    {
        if (started)
            Refresh();
    }

    void OnDestroy() { GameState.BalancesShown -= Show; }

    void Show()
    {
        // Told after a scene load destroyed it.
        if (this == null)
            GameState.BalancesShown -= Show;
        else
            Refresh();
    }

    public void Refresh()
    {
        firstLabel.Text = GameState.GetCurrency().ToString();
        secondLabel.Text = GameState.GetSecondCurrency().ToString();
        thirdLabel.Text = GameState.GetThirdCurrency().ToString();
    }
}
