using VarurIzorov;

// The combo counter and fever mode of the player's character: landed hits count, the count decays
// while the player does not hit, and at the threshold fever makes the character faster and the
// monsters take more damage, for a fixed time. Off in play mode 2.
public partial class PlayerCharacterController
{
    public const int FeverBuff = 900903;
    public const string FeverStartsFormat = "Fever starts at {0} hits";

    static int Halved(int count, int threshold) { return Mathf.RoundToInt(Mathf.Min(count, threshold) * 0.5f); }

    void UpdateCombo()
    {
        if (IsPlayMode2())
            return;
        float now = Time.time;
        float sinceHit = now - lastHitTime;
        bool changed = sinceHit < SmallestNormal;
        bool wasFever = feverActive;
        if (feverActive)
        {
            if (state == ActorState.HitHeavy)
            {
                comboCount = Halved(comboCount, feverThreshold);
                changed = true;
            }
            else if (feverElapsed > feverDuration)
            {
                comboCount = 0;
                changed = true;
            }
            comboDecayCount = 0;
        }
        else if (IsReactingToHit() && now - hitReactionTime < SmallestNormal)
        {
            comboCount = Halved(comboCount, feverThreshold);
            changed = true;
        }
        else if (lastHitTime <= 0.01f || sinceHit <= comboDecayDelay)
        {
            comboDecayCount = 0;
        }
        else
        {
            int steps = Mathf.RoundToInt((sinceHit - comboDecayDelay) / comboDecayStep);
            if (comboDecayCount < steps)
            {
                comboCount = Mathf.Max(comboCount - comboDecayAmount, 0);
                comboDecayCount = steps;
                changed = true;
            }
        }
        float ratio = feverThreshold > 0 ? Mathf.Min((float)comboCount / feverThreshold, 1.0f) : 1.0f;
        feverActive = ratio >= 1.0f;
        if (feverActive)
            feverElapsed += Time.deltaTime;
        else
            feverElapsed = 0f;
        if (feverActive && !wasFever)
        {
            GameLog.Log(string.Format(FeverStartsFormat, comboCount));
            SetAnimSpeedScale(1.1f);
            SendFever(true);
            changed = true;
        }
        else if (!feverActive && wasFever)
        {
            // A fever's best run beyond the threshold counts once, as the fever ends.
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind4);
            ItemQuestTracker.conditionKind4.ReportedValue = 0;
            ResetAnimSpeedScale();
            SendFever(false);
            if (playerHud != null)
                playerHud.ClearFeverText();
            changed = true;
        }
        if (changed)
        {
            SetEmittersActive(feverActive);
            if (playerHud != null)
                playerHud.ShowFever(feverActive, ratio);
            ShowComboDigits();
        }
        else if (feverActive && playerHud != null)
        {
            playerHud.SetFeverBlink(feverElapsed > 0.7f * feverDuration ? 0.6f : 0.2f);
        }
    }

    // Only the hits beyond the threshold show.
    void ShowComboDigits()
    {
        int n = comboCount - feverThreshold;
        if (n > 0)
            ItemQuestTracker.conditionKind4.ReportedValue = Mathf.Max(n, ItemQuestTracker.conditionKind4.ReportedValue);
        if (playerHud == null)
            return;
        if (n <= 0)
        {
            playerHud.ShowComboDigits(0, 0, 0, 0);
            return;
        }
        int shown = n <= 9 ? 1 : n <= 99 ? 2 : 3;
        playerHud.ShowComboDigits(n % 10, (n / 10) % 10, Mathf.Min(n / 100, 9), shown);
    }

    static void SendFever(bool on)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendPlayerFlag(on);
    }

    public void SetFever(bool on)
    {
        if (on)
            SetAnimSpeedScale(1.1f);
        else
            ResetAnimSpeedScale();
        SetEmittersActive(on);
        feverActive = on;
    }

    public float GetFeverDamageFactor() { return 1.5f + (comboCount - feverThreshold + 1) * 0.01f; }
}
