using System;
using VarurIzorov;

// A test scene's panel for trying each publisher service by hand on a device: it sets up the news
// banners and install tracking itself, shows the device identifier, and draws one button per action.
public class SdkTestPanel : MonoBehaviour
{
    public const string kSlotA = "2150";
    public const string kSlotB = "2151";
    public const string kSlotC = "2152";
    public const string kStartedLine = "SDK test panel: banners and install tracking started";
    public const string kShownLine = "SDK test panel: device identifier shown";
    public const string kBannerClosedPrefix = "SDK test panel: banner closed ";

    struct PanelButton
    {
        public Rect rect;
        public string caption;
        public Action action;

        public PanelButton(float x, float y, string caption, Action action)
        {
            rect = new Rect(x, y, 100, 40);
            this.caption = caption;
            this.action = action;
        }
    }

    // In drawing order.
    static readonly PanelButton[] s_Buttons = {
        new PanelButton(0, 20, "Banner " + kSlotA, () => ShowBanner(kSlotA)),
        new PanelButton(120, 20, "Banner " + kSlotB, () => ShowBanner(kSlotB)),
        new PanelButton(240, 20, "Banner " + kSlotC, () => ShowBanner(kSlotC)),
        new PanelButton(360, 20, "Review", QuellonBinding.openReview),
        new PanelButton(360, 80, "Live", () => QuellonBinding.showLive(true)),
        new PanelButton(0, 200, "Exit", QuellonBinding.exitGame),
        new PanelButton(0, 140, "Login", QuellonBinding.requestLogin),
        new PanelButton(120, 140, "Debug on", QuellonBinding.dbt_show),
        new PanelButton(240, 140, "Debug off", QuellonBinding.dbt_hide),
        new PanelButton(360, 140, "Profile", () => QuellonBinding.sendProfileData(QuellonBinding.QNCHostType.AWC)),
    };

    public bool visible = true;
    public GUIText identifierText;

    static void ShowBanner(string slotId)
    {
        QuellonBinding.loadBannerID(slotId);
        QuellonBinding.showBannerID(slotId);
    }

    void Start()
    {
        QuellonBinding.createNewsBanner();
        QuellonBinding.addBannerAddressID(kSlotA, 1, -1);
        QuellonBinding.addBannerAddressID(kSlotB, 1, -1);
        QuellonBinding.addBannerAddressID(kSlotC, 2, 1);
        QuellonBinding.initBannerConnet();
        QuellonBinding.sendCPIConnect();
        Debug.Log(kStartedLine);
        // A scene without the text still gets its buttons.
        if (identifierText != null)
            identifierText.text = QuellonBinding.getUUID();
        Debug.Log(kShownLine);
    }

    void OnBannerClosed(string bannerId)
    {
        Debug.Log(kBannerClosedPrefix + bannerId);
        if (QuellonBinding.existBannerID(kSlotC))
            ShowBanner(kSlotC);
    }

    void OnGUI()
    {
        if (!visible)
            return;
        foreach (PanelButton button in s_Buttons)
        {
            if (GUI.Button(button.rect, button.caption))
                button.action();
        }
    }
}
