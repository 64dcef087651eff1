using System;
using VarurIzorov;

[Serializable]
public class HelpPageOne
{
    public GameObject root;
    public SpriteText label1, label2, label3, label4, label5, label6, label7;
}

[Serializable]
public class HelpPageTwo
{
    public GameObject root;
    public SpriteText label1, label2, label3, label4, label5, label6;
}

[Serializable]
public class HelpPageThree
{
    public GameObject root;
    public SpriteText label1, label2, label3, label4;
}

// Three pages of fixed help texts, leafed through with one button; the popup goes after the last.
public class HelpPopup : MonoBehaviour
{
    static readonly Vector3 Small = new Vector3(0.001f, 0.001f, 0.001f);
    static readonly string[] PageOneKeys = { "info_title", "info_controls", "info_move",  "info_attack",
                                             "info_skill", "info_dodge",    "info_page_1" };
    // The first text, the numbered step's format, and the last two.
    static readonly string[] PageTwoKeys = { "info_tower", "tower_floor", "info_ranking", "info_page_2" };
    static readonly string[] PageThreeKeys = { "info_online", "info_currencies", "info_enchant", "info_page_3" };
    const string NextKey = "btn_ok";
    const string LinkKey = "help_page_link";

    public HelpPageOne pageOne;
    public HelpPageTwo pageTwo;
    public HelpPageThree pageThree;
    public SpriteText nextLabel;
    // Opens the help's page on the web in the game's page viewer.
    public UIButton linkButton;
    int page;

    static void Fill(string[] keys, params SpriteText[] labels)
    {
        for (int i = 0; i < labels.Length; ++i)
            labels[i].Text = GameState.GetText(keys[i]);
    }

    // Home's figure would stand behind the help, its blades round the panel as it grows in; a panel
    // opened over the help (the bag) stands it back on its stand as it closes.
    void OnPanelRefresh() { GameFlowController.HideCharacter(null); }

    void Start()
    {
        OnPanelRefresh();
        HelpPageOne one = pageOne;
        Fill(PageOneKeys, one.label1, one.label2, one.label3, one.label4, one.label5, one.label6, one.label7);
        HelpPageTwo two = pageTwo;
        string step = GameState.GetText(PageTwoKeys[1]);
        two.label1.Text = GameState.GetText(PageTwoKeys[0]);
        two.label2.Text = string.Format(step, 1);
        two.label3.Text = string.Format(step, 2);
        two.label4.Text = string.Format(step, 3);
        two.label5.Text = GameState.GetText(PageTwoKeys[2]);
        two.label6.Text = GameState.GetText(PageTwoKeys[3]);
        HelpPageThree three = pageThree;
        Fill(PageThreeKeys, three.label1, three.label2, three.label3, three.label4);
        nextLabel.Text = GameState.GetText(NextKey);
        linkButton.Text = GameState.GetText(LinkKey);
        ShowPage(0);
        GameDataManager data = GameDataManager.Instance;
        if (data == null || !data.PlaySuspended)
            KitScaleAnimation.Launch(gameObject, KitAnimation.ANIM_MODE.FromTo, Small, Vector3.one,
                                     KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.CubicOut), 0.5f, 0, null,
                                     null);
    }

    public void OnLinkButton() { Application.ShowWebPage(GameWebPages.Help); }

    void ShowPage(int shown)
    {
        page = shown;
        pageOne.root.SetActiveRecursively(page == 0);
        pageTwo.root.SetActiveRecursively(page == 1);
        pageThree.root.SetActiveRecursively(page == 2);
    }

    public void OnNextButton()
    {
        if (page < 2)
            ShowPage(page + 1);
        else
        {
            pageThree.root.SetActiveRecursively(false);
            // As the menu's panel it leaves as Back leaves, so the screen it was opened over shows again.
            GameFlowController flow = GameFlowController.Instance;
            if (flow != null && flow.Current != null && flow.Current.Instance == gameObject)
                flow.GoBack();
            else
                Destroy(gameObject);
        }
    }
}
