using VarurIzorov;

// The player's part of the battle HUD over its packed controls: the HP and MP gauges, the
// experience bar and level, the two potion buttons with their counts and cool-down overlays, the
// combo digits with the fever gauge and effect, the low-HP overlay, the revive countdowns (a room's
// and the hub's) with the revive panel, and
// the skill buttons the actors' strip makes, found by their names. It is the scene's
// `PlayerScene.Hud` from its wake-up until it goes with its scene; a tap on a potion uses it on the
// local player's character.
public class PlayerHudPanel : MonoBehaviour, IPlayerHud
{
    public const int PotionSlots = 2;
    public const string ComboPoppedFormat = "The combo counter popped in at {0}";
    const int PressedState = 2, IdleState = 0;
    const float PopSeconds = 0.6f, PopScale = 2f, PopSlide = 40f;

    public UIMeterBar hpGauge;
    public UIMeterBar mpGauge;
    public UIMeterBar expBar;
    public SpriteText levelLabel;
    public GameObject potionGroup;
    // By slot, the first potion first.
    public UIButton[] potionButtons = new UIButton[PotionSlots];
    public SpriteText[] potionCounts = new SpriteText[PotionSlots];
    public GameObject[] potionCooldowns = new GameObject[PotionSlots];
    public SpriteText[] potionCooldownTexts = new SpriteText[PotionSlots];
    public GameObject comboCounter;
    // Units, tens and hundreds.
    public SpriteText[] comboDigits = new SpriteText[3];
    public UIMeterBar feverGauge;
    public GameObject feverEffect;
    public SpriteText feverText;
    public string feverCaption = "";
    public UIButton lowHpOverlay;
    public SpriteText reviveLabel;
    public SpriteText hubReviveLabel;
    public GameObject revivePanel;
    public float feverBlink;

    float blinkLeft;
    Vector3[] comboDigitHomes;
    // Told once each time the counter comes up, as its first pop settles.
    bool poppedUntold;
    readonly UIButton[] skillButtons = new UIButton[SkillButtonStrip.ButtonCount + 1];

    void Awake()
    {
        PlayerScene.Hud = this;
        comboDigitHomes = new Vector3[comboDigits.Length];
        for (int i = 0; i < comboDigits.Length; i++)
            if (comboDigits[i] != null)
                comboDigitHomes[i] = comboDigits[i].transform.localPosition;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(PlayerScene.Hud, this))
            PlayerScene.Hud = null;
    }

    // The fever effect blinks at the interval the character asks for.
    void Update()
    {
        if (feverEffect == null || !feverEffect.active || !(feverBlink > 0f))
            return;
        blinkLeft -= Time.deltaTime;
        if (blinkLeft > 0f)
            return;
        blinkLeft = feverBlink;
        Renderer shown = feverEffect.renderer;
        if (shown != null)
            shown.enabled = !shown.enabled;
    }

    public void RefreshHpGauge(PlayerCharacterController player)
    {
        if (hpGauge != null && player != null)
            hpGauge.Value = Fraction(player.hp, player.maxHp);
    }

    public void RefreshMpGauge(PlayerCharacterController player)
    {
        if (mpGauge != null && player != null)
            mpGauge.Value = Fraction(player.mp, player.maxMp);
    }

    static float Fraction(float part, float whole) { return whole > 0f ? part / whole : 0f; }

    public void SetExpFill(float fill)
    {
        if (expBar != null)
            expBar.Value = fill;
    }

    public void SetLevelText(string text)
    {
        if (levelLabel != null)
            levelLabel.Text = text;
    }

    UIButton SkillButton(int button)
    {
        if (button < 1 || button > SkillButtonStrip.ButtonCount)
            return null;
        if (skillButtons[button] == null)
        {
            GameObject found = GameObject.Find(PlayerCharacterController.SkillButtonName + button);
            skillButtons[button] = found == null ? null : found.GetComponent(typeof(UIButton)) as UIButton;
        }
        return skillButtons[button];
    }

    public bool HasSkillButton(int button) { return SkillButton(button) != null; }

    public bool IsSkillButtonActive(int button)
    {
        UIButton found = SkillButton(button);
        return found != null && found.gameObject.active;
    }

    public void ShowSkillButton(int button, bool shown)
    {
        UIButton found = SkillButton(button);
        if (found != null)
            found.gameObject.active = shown;
    }

    // The strip's own cells stand for a skill without an icon of its own.
    public void SetSkillButton(int button, Material icon, string text)
    {
        UIButton found = SkillButton(button);
        if (found == null)
            return;
        if (icon != null && found.Geometry != null && found.Geometry.Material != icon)
        {
            found.SetMaterial(icon);
            DrawWholeTexture(found);
        }
        found.Text = text;
    }

    // An icon is a texture of its own: the strip's cells were coordinates into the strip's atlas,
    // which on the icon pick out a texel or two.
    static void DrawWholeTexture(UIButton button)
    {
        var whole = new SPRITE_FRAME(0f);
        foreach (FrameSequence state in button.Animations)
            if (state != null && state.FrameCount > 0)
                state.ReplaceFrames(new[] { whole });
        button.ShowFrame(whole);
    }

    public void SetAttackButtonLit(bool lit)
    {
        UIButton found = SkillButton(1);
        if (found != null)
            found.SetButtonState(lit ? PressedState : IdleState);
    }

    public bool HasPotionButtons
    {
        get {
            return potionGroup != null;
        }
    }

    public void ShowPotionButtons(bool shown)
    {
        if (potionGroup != null)
            potionGroup.SetActiveRecursively(shown);
        if (shown)
            for (int slot = 1; slot <= PotionSlots; slot++)
                SetPotionCooldown(slot, false, "");
    }

    static T OfSlot<T>(T[] parts, int slot)
        where T : class { return parts != null && slot >= 1 && slot <= parts.Length ? parts[slot - 1] : null; }

    public void SetPotionCount(int slot, int count)
    {
        SpriteText label = OfSlot(potionCounts, slot);
        if (label != null)
            label.Text = count.ToString();
    }

    public void SetPotionCooldown(int slot, bool shown, string text)
    {
        GameObject overlay = OfSlot(potionCooldowns, slot);
        if (overlay != null)
            overlay.SetActiveRecursively(shown);
        SpriteText seconds = OfSlot(potionCooldownTexts, slot);
        if (seconds != null)
            seconds.Text = shown ? text : "";
    }

    public void ShowFever(bool on, float towards)
    {
        if (feverGauge != null)
        {
            feverGauge.gameObject.SetActiveRecursively(!on);
            feverGauge.Value = towards;
        }
        if (feverEffect != null)
            feverEffect.SetActiveRecursively(on);
        if (on && feverText != null)
            feverText.Text = feverCaption;
        blinkLeft = 0f;
    }

    public void SetFeverBlink(float interval) { feverBlink = interval; }

    public void ClearFeverText()
    {
        if (feverText != null)
            feverText.Text = "";
    }

    // The first `shown` digits from the units up show their values, each popping in afresh; the
    // rest and, with none, the counter hide.
    public void ShowComboDigits(int units, int tens, int hundreds, int shown)
    {
        if (comboCounter != null)
        {
            poppedUntold |= shown > 0 && !comboCounter.active;
            comboCounter.active = shown > 0;
        }
        int[] values = { units, tens, hundreds };
        for (int i = 0; i < values.Length && i < comboDigits.Length; i++)
        {
            SpriteText digit = comboDigits[i];
            if (digit == null)
                continue;
            digit.transform.localPosition = comboDigitHomes[i];
            digit.Text = values[i].ToString();
            digit.gameObject.active = i < shown;
        }
        for (int i = 0; i < shown && i < comboDigits.Length; i++)
            if (comboDigits[i] != null)
                PopComboDigit(comboDigits[i].gameObject);
    }

    // The digit comes in twice its size from the right and shrinks to its place.
    void PopComboDigit(GameObject digit)
    {
        digit.active = true;
        KitAnimationPump.Instance.StopAnimations(digit);
        KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.CubicOut);
        KitScaleAnimation.Launch(digit, KitAnimation.ANIM_MODE.FromTo, Vector3.one * PopScale, Vector3.one, easing,
                                 PopSeconds, 0f, null, RestoreDigitPosition);
        Vector3 home = digit.transform.localPosition;
        KitTranslation.Launch(digit, KitAnimation.ANIM_MODE.FromTo, home + Vector3.right * PopSlide, home, easing,
                              PopSeconds, 0f, null, null);
    }

    void RestoreDigitPosition(KitAnimation pop)
    {
        var digit = pop.GetSubject() as GameObject;
        for (int i = 0; i < comboDigits.Length; i++)
        {
            if (comboDigits[i] == null || comboDigits[i].gameObject != digit)
                continue;
            digit.transform.localPosition = comboDigitHomes[i];
            if (poppedUntold)
                GameLog.Log(string.Format(ComboPoppedFormat, ShownCombo()));
            poppedUntold = false;
        }
    }

    string ShownCombo()
    {
        string number = "";
        foreach (SpriteText digit in comboDigits)
            if (digit != null && digit.gameObject.active)
                number = digit.Text + number;
        return number;
    }

    public bool HasLowHpOverlay
    {
        get {
            return lowHpOverlay != null;
        }
    }
    public bool LowHpOverlayActive
    {
        get {
            return lowHpOverlay != null && lowHpOverlay.gameObject.active;
        }
    }

    public void SetLowHpOverlay(bool active, float alpha)
    {
        if (lowHpOverlay == null)
            return;
        lowHpOverlay.gameObject.active = active;
        Color tint = lowHpOverlay.Tint;
        tint.a = alpha;
        lowHpOverlay.SetTint(tint);
    }

    public void ShowReviveCountdown(bool shown, string text) { ShowCountdown(reviveLabel, shown, text); }
    public void ShowHubReviveCountdown(bool shown, string text) { ShowCountdown(hubReviveLabel, shown, text); }

    static void ShowCountdown(SpriteText label, bool shown, string text)
    {
        if (label == null)
            return;
        label.gameObject.active = shown;
        label.Text = shown ? text : "";
    }

    public void ShowRevivePanel(bool shown)
    {
        if (revivePanel != null)
            revivePanel.SetActiveRecursively(shown);
    }

    public void OnFirstPotion() { UsePotion(1); }
    public void OnSecondPotion() { UsePotion(2); }

    static void UsePotion(int slot)
    {
        PlayerCharacterController player = StageScene.LocalPlayer;
        if (player == null || !player.enabled)
            return;
        if (slot == 1)
            player.UsePotion1();
        else
            player.UsePotion2();
    }
}
