using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The title scene: two splash images, then the title with a progress bar while the menu scene
// loads behind it, then a pulsing prompt and the start button that hands over to the menu. It and
// the sprites it keeps outlive the menu's load and go when the button is pressed.
public class TitleScreen : MonoBehaviour
{
    public const string TitleScene = "Title";
    const float BaseAspect = 1.3333f;
    const string SequenceName = "TitleSequence";
    const string LoadingCaption = "Loading...";
    const string PromptKey = "title_touch_to_start";
    const string RegionCode = "ko";
    const int RegionLanguage = 2;
    // What the region's notice says: the age the game is rated for.
    const string RegionNoticeKey = "title_age_rating";
    const string WebAddress = "https://morvask.example/";
    const float PollSeconds = 0.1f;
    // The prompt pulses from bright to dim and back in this time, never gone: a title caught at
    // any moment, or left standing while its window is away, still says what to do.
    const float PulseSeconds = 1.2f;
    const float DimmestAlpha = 0.35f;

    public SpriteRoot splashFirst;
    public SpriteRoot splashSecond;
    public UIButton startButton;
    public SpriteRoot titleLogo;
    public SpriteRoot regionNotice;
    public SpriteText regionNoticeText;
    public SpriteRoot progressFill;
    public SpriteRoot progressFrame;
    public SpriteText loadingLabel;
    public Object placeholder;
    public Transform uiCameraTransform;
    public SpriteText promptLabel;
    public Material logoMaterialDefault;
    public Material logoMaterialLanguage1;
    public Material logoMaterialLanguage3;
    public Material logoMaterialLanguage4;
    public Material logoMaterialLanguage5;
    public AsyncOperation loadOperation;

    // The sprites the title keeps across the menu's load, start button included.
    SpriteRoot[] Kept
    {
        get {
            return new SpriteRoot[] { startButton, splashFirst, splashSecond, titleLogo };
        }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        SceneSprites.ShowFirstFrames(gameObject);
        foreach (SpriteRoot sprite in Kept)
            if (sprite != null)
                SceneSprites.ShowFirstFrames(sprite.gameObject);
        Camera main = Camera.main;
        float ratio = main == null ? 1 : main.aspect / BaseAspect;
        foreach (SpriteRoot sprite in Kept)
        {
            if (sprite == null)
                continue;
            DontDestroyOnLoad(sprite.gameObject);
            sprite.width *= ratio;
            sprite.gameObject.SetActiveRecursively(false);
        }
    }

    void Start()
    {
        foreach (SpriteRoot sprite in new[] { splashFirst, splashSecond, (SpriteRoot)startButton })
            if (sprite != null)
                sprite.transform.parent = null;
        QuellonManager publisher = QuellonManager.Instance;
        if (publisher != null)
            publisher.StartServices();
        StartCoroutine(SequenceName);
    }

    bool Armed
    {
        get {
            return startButton != null && startButton.notifyTarget != null &&
                   !string.IsNullOrEmpty(startButton.notifyMethod);
        }
    }

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.Escape) && Armed)
        {
            if (QuellonManager.sound != null)
                QuellonManager.sound.MuteAll();
            Application.Quit();
        }
        Camera camera = KitUIManagerLink.FirstUICamera;
        if (uiCameraTransform == null && camera != null)
            TakeCamera(camera);
        if (loadOperation != null && progressFill != null && progressFill.gameObject.active)
            progressFill.CutRight(loadOperation.progress);
    }

    // The splashes and the button are placed before the camera and let go again, keeping their
    // place but not the camera's scene.
    void TakeCamera(Camera camera)
    {
        uiCameraTransform = camera.transform;
        foreach (SpriteRoot sprite in new[] { splashFirst, splashSecond, (SpriteRoot)startButton })
        {
            if (sprite == null)
                continue;
            sprite.transform.parent = uiCameraTransform;
            sprite.transform.localRotation = Quaternion.identity;
            sprite.transform.localPosition = Vector3.forward;
            sprite.UseCamera(camera);
            sprite.transform.parent = null;
        }
        foreach (SpriteRoot sprite in new[] { regionNotice, progressFill, progressFrame })
            if (sprite != null)
                sprite.UseCamera(camera);
        foreach (SpriteText label in new[] { loadingLabel, regionNoticeText })
            if (label != null)
                label.SetCamera(camera);
    }

    static void Show(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    // Without the publisher's services there is no consent to wait for.
    static bool PublisherReady
    {
        get {
            QuellonManager publisher = QuellonManager.Instance;
            return publisher == null || publisher.IsTermsDone();
        }
    }

    IEnumerator TitleSequence()
    {
        while (!PublisherReady)
            yield return null;
        Show(splashFirst, true);
        if (placeholder != null)
            Destroy(placeholder);
        placeholder = null;
        yield return new WaitForSeconds(0.8f);
        Show(splashFirst, false);
        Show(splashSecond, true);
        GameLog.Log("The title shows its second splash");
        yield return new WaitForSeconds(1.5f);
        Show(splashSecond, false);
        Show(startButton, true);
        if (progressFill != null)
            progressFill.CutRight(0);
        if (progressFrame != null)
            progressFrame.gameObject.active = true;
        if (loadingLabel != null)
            loadingLabel.Text = LoadingCaption;
        loadOperation = Application.LoadLevelAdditiveAsync(GameFlowController.MenuScene);
        int language = LanguageManager.GetLanguage();
        QuellonManager publisher = QuellonManager.Instance;
        string device = publisher == null ? null : publisher.GetLanguage();
        bool region = (device != null && device.Length >= 2 && device.Substring(0, 2) == RegionCode) ||
                      language == RegionLanguage;
        Show(regionNotice, region);
        if (region && regionNoticeText != null)
            regionNoticeText.Text = GameState.GetText(RegionNoticeKey);
        if (titleLogo != null)
        {
            titleLogo.SetMaterial(LogoMaterial(language));
            Show(titleLogo, true);
        }
        if (promptLabel != null)
        {
            promptLabel.gameObject.active = true;
            promptLabel.Text = "";
        }
        while (!loadOperation.isDone)
            yield return new WaitForSeconds(PollSeconds);
        while (GameFlowController.Instance == null)
            yield return new WaitForSeconds(PollSeconds);
        if (publisher != null)
            publisher.ShowFullBanner1(true);
        LanguageManager languages = LanguageManager.Instance;
        if (promptLabel != null)
        {
            if (languages != null && languages.GetFont() != null)
                promptLabel.SetFont(languages.GetFont(), languages.GetFontMaterial());
            promptLabel.Text = GameState.GetText(PromptKey);
        }
        if (startButton != null)
        {
            startButton.notifyTarget = this;
            startButton.notifyMethod = "OnStartPressed";
        }
        Show(progressFill, false);
        Show(promptLabel, true);
        GameLog.Log("The title waits for a touch");
        for (float shown = 0f;; shown += Time.deltaTime)
        {
            if (promptLabel != null)
                promptLabel.SetColor(PromptColour(shown));
            yield return null;
        }
    }

    // Full white as it shows, dimmest half a pulse later.
    public static Color PromptColour(float shown)
    {
        float bright = 0.5f + 0.5f * Mathf.Cos(shown * 2f * Mathf.PI / PulseSeconds);
        return new Color(1f, 1f, 1f, DimmestAlpha + (1f - DimmestAlpha) * bright);
    }

    Material LogoMaterial(int language)
    {
        switch (language)
        {
        case 1: return logoMaterialLanguage1;
        case 3: return logoMaterialLanguage3;
        case 4: return logoMaterialLanguage4;
        case 5: return logoMaterialLanguage5;
        default: return logoMaterialDefault;
        }
    }

    public void OnStartPressed()
    {
        GameLog.Log("The title hands over to the menu");
        StopCoroutine(SequenceName);
        enabled = false;
        QuellonManager publisher = QuellonManager.Instance;
        if (publisher != null)
            publisher.ShowFullBanner2(true);
        Show(startButton, false);
        foreach (SpriteRoot sprite in Kept)
            if (sprite != null)
                Destroy(sprite.gameObject);
        Destroy(gameObject);
    }

    public void OpenWebPage() { Application.OpenURL(WebAddress); }
}
