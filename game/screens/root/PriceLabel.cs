using VarurIzorov;

// An amount of one currency with that currency's icon left of it, or a plain text without one. The
// icon is a button under the label whose first three control states draw the three currencies.
public class PriceLabel : MonoBehaviour
{
    public const string IconName = "Icon";
    public const int PlainKind = 3;
    const float IconGap = 5.0f;
    const int CentredAlignment = 1;
    const int CentredAnchor = 4;

    public SpriteText amountText;
    public UIButton icon;
    public string plainText;
    public bool autoPlace = true;
    public int kind;
    public uint amount;

    public void SetFirstCurrency(uint value) { SetAmount(0, value); }
    public void SetSecondCurrency(uint value) { SetAmount(1, value); }
    public void SetThirdCurrency(uint value) { SetAmount(2, value); }

    public void SetPlainText(string text)
    {
        kind = PlainKind;
        plainText = text;
        amountText.Text = text;
        Refresh();
    }

    public uint GetAmount() { return amount; }
    public string GetPlainText() { return plainText; }
    public int GetKind() { return kind; }

    void SetAmount(int currency, uint value)
    {
        kind = currency;
        amount = value;
        amountText.Text = value.ToString();
        Refresh();
    }

    public void Refresh()
    {
        if (!gameObject.active)
            gameObject.SetActiveRecursively(true);
        if (icon == null)
        {
            Transform child = TransformSearch.FindChild(transform, IconName);
            icon = child == null ? null : child.GetComponent(typeof(UIButton)) as UIButton;
        }
        if (kind == PlainKind)
        {
            icon.gameObject.SetActiveRecursively(false);
            return;
        }
        if (autoPlace)
        {
            float width = amountText.GetWorldWidth(amountText.Text);
            icon.transform.localPosition = Vector3.left * (width / 2 + IconGap);
            amountText.SetAlignment(CentredAlignment);
            amountText.SetAnchor(CentredAnchor);
            icon.SetAnchor(QuadAnchor.MiddleRight);
        }
        icon.gameObject.SetActiveRecursively(true);
        icon.SetButtonState(kind);
    }
}
