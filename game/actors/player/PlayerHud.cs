using VarurIzorov;

// The battle HUD's parts as the player's character drives them: gauges, the experience bar and
// level, the four skill buttons, the two potion buttons, the combo counter with the fever effect,
// the low-HP overlay, the revive countdowns (a room's, and the hub's of play mode 4) and the revive
// panel. The screens implement it over their controls and
// install it in `PlayerScene`; buttons are numbered 1 to 4, potion slots 1 and 2.
public interface IPlayerHud
{
    void RefreshHpGauge(PlayerCharacterController player);
    void RefreshMpGauge(PlayerCharacterController player);
    void SetExpFill(float fill);
    void SetLevelText(string text);

    bool HasSkillButton(int button);
    bool IsSkillButtonActive(int button);
    void ShowSkillButton(int button, bool shown);
    void SetSkillButton(int button, Material icon, string text);
    // The lit or unlit half of the basic attack's sprite.
    void SetAttackButtonLit(bool lit);

    bool HasPotionButtons { get; }
    void ShowPotionButtons(bool shown);
    void SetPotionCount(int slot, int count);
    // The cool-down overlay with its seconds, over the greyed half of the button's texture.
    void SetPotionCooldown(int slot, bool shown, string text);

    // The gauge outside fever, filled by the count's share of the threshold (0 to 1), the effect
    // during it, and the hits beyond the threshold (0 hides them).
    void ShowFever(bool on, float towards);
    void SetFeverBlink(float interval);
    void ClearFeverText();
    void ShowComboDigits(int units, int tens, int hundreds, int shown);
    bool HasLowHpOverlay { get; }
    bool LowHpOverlayActive { get; }
    void SetLowHpOverlay(bool active, float alpha);
    void ShowReviveCountdown(bool shown, string text);
    void ShowHubReviveCountdown(bool shown, string text);
    void ShowRevivePanel(bool shown);
}

// Where the player's character finds the scene's parts that later folders own.
public static class PlayerScene
{
    public static IPlayerHud Hud;
    // The mob manager's registration of a character its monsters may target.
    public static System.Action<Transform> AddMobTarget;
    // The stage's answer to the local character's fall outside a room: the way on it offers.
    public static System.Action Fell;
    // The stage's lighting, while a stage holds one.
    public static SceneLighting Lighting;
}
