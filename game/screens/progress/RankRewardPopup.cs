using VarurIzorov;

// The reward of an ended ranking period: it states the rank, pays one currency at once and saves,
// and closes when tapped anywhere (its OK, its body, the blocker behind it), leaving a one-button
// confirmation behind. The ranking and tower screens make one from its prefab for each reward
// summary their answers carry.
public class RankRewardPopup : MonoBehaviour
{
    const float Distance = 2.0f;
    public const string ShownFormat = "The ranking reward shows rank {0}: {1} of the third currency, {2} of the second";
    public const string ClosedLine = "The ranking reward closes";

    public UIButton titleControl;
    public UIButton confirmButton;
    public SpriteText rankText;
    public SpriteText captionText;
    public PriceLabel rewardLabel;
    [System.NonSerialized]
    public bool isTower;
    // The amount paid as the confirmation names it; empty when nothing was paid.
    [System.NonSerialized]
    public string paidText = "";

    void Start()
    {
        if (titleControl != null)
            titleControl.Text = GameState.GetText("rank_reward_title");
        if (confirmButton != null)
            confirmButton.Text = GameState.GetText("btn_ok");
        if (captionText != null)
            captionText.Text = GameState.GetText("result_reward");
    }

    public void Show(bool tower, uint rank, uint thirdReward, uint secondReward)
    {
        isTower = tower;
        UIRootController.SetModalBlocker(transform, true);
        if (UIManager.Exists)
        {
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
            Camera camera = UIManager.Instance.FirstUICamera;
            if (camera != null)
                transform.parent = camera.transform;
        }
        transform.localRotation = Quaternion.identity;
        transform.localPosition = Vector3.forward * Distance;
        if (rankText != null)
            rankText.Text = GameState.GetText("rank_label") + " " + rank;
        if (thirdReward > 0)
        {
            if (rewardLabel != null)
                rewardLabel.SetThirdCurrency(thirdReward);
            GameState.ChangeCurrency(CurrencyKind.Third, thirdReward);
            paidText = string.Format(GameState.GetText("shop_price_medals"), thirdReward);
        }
        else if (secondReward > 0)
        {
            if (rewardLabel != null)
                rewardLabel.SetSecondCurrency(secondReward);
            GameState.ChangeCurrency(CurrencyKind.Second, secondReward);
            paidText = string.Format(GameState.GetText("shop_price_gems"), secondReward);
        }
        GameState.ShowBalances();
        GameState.SaveGame();
        GameLog.Log(string.Format(ShownFormat, rank, thirdReward, secondReward));
    }

    // A tap lands on one of the popup's parts, never on its root: the body has no collider of its
    // own and lets the tap through to the blocker it holds.
    public void OnObjectTapped(Transform tapped)
    {
        if (this != null && tapped != null && tapped.IsChildOf(transform))
            Close();
    }

    // Its OK is a part of it too: the button and the tap on the popup both close it, once.
    public void Close()
    {
        if (!gameObject.active)
            return;
        GameLog.Log(ClosedLine);
        UIRootController.SetModalBlocker(transform, false);
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
        if (dialog != null)
        {
            dialog.titleControl.Text = GameState.GetText("dlg_notice");
            string kind = GameState.GetText(isTower ? "tower_reward" : "rank_reward_title");
            dialog.messageText.Text = paidText.Length == 0 ? kind : kind + "\n" + paidText;
            dialog.firstButton.Text = GameState.GetText("btn_ok");
            dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
            dialog.SetModal(true);
        }
        Destroy(gameObject);
    }
}
