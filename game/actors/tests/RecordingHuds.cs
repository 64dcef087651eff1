using System.Collections.Generic;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The damage numbers and gauges a hud was asked to show.
    public class RecordingHud : IActorHud
    {
        public readonly List<int> numbers = new List<int>();
        public readonly List<Color> numberColours = new List<Color>();
        public readonly List<string> notices = new List<string>();
        public int expShown;

        public Transform screen;
        public Transform HudTransform
        {
            get {
                return screen;
            }
        }
        public void ShowDamageNumber(Transform anchor, int amount, Color colour, bool critical, bool flagB, bool flagC)
        {
            numbers.Add(amount);
            numberColours.Add(colour);
        }
        public void UpdateEnemyGauge(Transform actor) {}
        public void ShowExpGain(Transform anchor, int amount) { expShown += amount; }
        public void ShowCurrencyGain(Transform anchor, int amount) {}
        public readonly List<string> labels = new List<string>();
        public void AddNameLabel(Transform character, string name) { labels.Add(name); }
        public void RemoveNameLabel(Transform character) {}
        public float QueueNotice(string text, float seconds, bool noDuplicates)
        {
            notices.Add(text);
            return seconds;
        }
        public void RefreshCharacterView() {}
        public void ResetBattlePanels() {}
        public int flyersArrived;
        public void OnFlyerArrived() { flyersArrived++; }
        public readonly List<Vector3> timeBonuses = new List<Vector3>();
        public void LaunchTimeBonus(Vector3 from) { timeBonuses.Add(from); }
    }

    // The HUD parts the player's character drove, as the tests read them back.
    public class RecordingPlayerHud : IPlayerHud
    {
        public readonly Dictionary<int, string> skillTexts = new Dictionary<int, string>();
        public readonly Dictionary<int, bool> skillShown = new Dictionary<int, bool>();
        public readonly int[] potionCounts = new int[3];
        public readonly bool[] potionCooling = new bool[3];
        public readonly string[] potionTexts = new string[3];
        public float expFill;
        public string levelText;
        public bool fever;
        public float feverFill;
        public int comboShown;
        public int comboUnits;
        public bool lowHp;

        public void RefreshHpGauge(PlayerCharacterController player) {}
        public void RefreshMpGauge(PlayerCharacterController player) {}
        public void SetExpFill(float fill) { expFill = fill; }
        public void SetLevelText(string text) { levelText = text; }
        public bool HasSkillButton(int button) { return true; }
        public bool IsSkillButtonActive(int button)
        {
            bool shown;
            return skillShown.TryGetValue(button, out shown) && shown;
        }
        public void ShowSkillButton(int button, bool shown) { skillShown[button] = shown; }
        public void SetSkillButton(int button, Material icon, string text) { skillTexts[button] = text; }
        public void SetAttackButtonLit(bool lit) {}
        public bool HasPotionButtons
        {
            get {
                return true;
            }
        }
        public void ShowPotionButtons(bool shown) {}
        public void SetPotionCount(int slot, int count) { potionCounts[slot] = count; }
        public void SetPotionCooldown(int slot, bool shown, string text)
        {
            potionCooling[slot] = shown;
            potionTexts[slot] = text;
        }
        public void ShowFever(bool on, float towards)
        {
            fever = on;
            feverFill = towards;
        }
        public void SetFeverBlink(float interval) {}
        public void ClearFeverText() {}
        public void ShowComboDigits(int units, int tens, int hundreds, int shown)
        {
            comboUnits = units;
            comboShown = shown;
        }
        public bool HasLowHpOverlay
        {
            get {
                return true;
            }
        }
        public bool LowHpOverlayActive
        {
            get {
                return lowHp;
            }
        }
        public void SetLowHpOverlay(bool active, float alpha) { lowHp = active; }
        public readonly System.Collections.Generic.List<string> reviveCountdown =
            new System.Collections.Generic.List<string>();
        public void ShowReviveCountdown(bool shown, string text) { reviveCountdown.Add(shown ? text : null); }
        public readonly System.Collections.Generic.List<string> hubReviveCountdown =
            new System.Collections.Generic.List<string>();
        public void ShowHubReviveCountdown(bool shown, string text) { hubReviveCountdown.Add(shown ? text : null); }
        public bool revivePanel;
        public void ShowRevivePanel(bool shown) { revivePanel = shown; }
    }
}
