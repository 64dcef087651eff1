using VarurIzorov;

// The player's three currency amounts in three texts. The last one started is the current
// instance, which follows every change of a balance.
public class CurrencyLabels : MonoBehaviour
{
    static CurrencyLabels current;

    static CurrencyLabels()
    {
        GameState.CurrencyChanged += RefreshCurrent;
    }

    public SpriteText firstLabel;
    public SpriteText secondLabel;
    public SpriteText thirdLabel;

    // Null until one has started, and once its object is destroyed.
    public static CurrencyLabels Current { get { return current; } }

    bool started;

    void Start()
    {
        current = this;
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        Refresh();
        started = true;
    }

    // A panel above may have changed a balance while these labels were hidden with theirs.
    void OnEnable()
    {
        if (started)
            Refresh();
    }

    public void Refresh()
    {
        firstLabel.Text = GameState.GetCurrency().ToString();
        secondLabel.Text = GameState.GetSecondCurrency().ToString();
        thirdLabel.Text = GameState.GetThirdCurrency().ToString();
    }

    public static void RefreshCurrent()
    {
        if (current != null)
            current.Refresh();
    }
}
