using System;
using VarurIzorov;

// The confirmation of a tower key bought for the configured price in the second currency; the
// tower screen that owns it makes the purchase through its callbacks. A press disables its button
// first, so a second press before the dialog is gone does nothing.
public class BuyTowerKeyDialog : MonoBehaviour
{
    const int KeysShown = 5;
    const string TitleKey = "tower_keys";
    const string MessageKey = "tower_key_buy";
    const int Disabled = 3;

    public UIButton TitleButton;
    public UIButton ConfirmButton;
    public UIButton CancelButton;
    public SpriteText MessageLabel;
    public PriceLabel PriceView;
    public Action<BuyTowerKeyDialog> OnConfirm;
    public Action<BuyTowerKeyDialog> OnCancel;

    void Start()
    {
        if (TitleButton != null)
            TitleButton.Text = GameState.GetText(TitleKey);
        if (MessageLabel != null)
            MessageLabel.Text = string.Format(GameState.GetText(MessageKey), KeysShown);
        if (ConfirmButton != null)
            ConfirmButton.Text = GameState.GetText("btn_yes");
        if (CancelButton != null)
            CancelButton.Text = GameState.GetText("btn_no");
        if (PriceView != null)
            PriceView.SetSecondCurrency((uint)GameDataManager.TowerKeyPrice);
    }

    public void SetShown(bool shown)
    {
        FlowLinks.Block(transform, shown);
        UIManager manager = UIManager.Instance;
        if (manager == null)
            return;
        if (shown)
            manager.AddObjectListener(transform, touched =>
                                                 {
                                                     if (touched == transform)
                                                         Cancel();
                                                 });
        else
            manager.RemoveObjectListener(transform);
    }

    public void Hide() { SetShown(false); }

    public void Confirm() { Answer(ConfirmButton, OnConfirm); }

    public void Cancel() { Answer(CancelButton, OnCancel); }

    void Answer(UIButton pressed, Action<BuyTowerKeyDialog> callback)
    {
        if (pressed != null)
        {
            if (pressed.CurrentState == Disabled)
                return;
            pressed.SetButtonState(Disabled);
        }
        Hide();
        if (callback != null)
            callback(this);
        Destroy(gameObject);
    }
}
