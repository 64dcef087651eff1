using qirn.Game;

// What the battle-status panel draws on and asks of the scene: its labels and side banner, the UI
// root's timer label and HUD groups, the notices, the result screen and the local character.
public interface IBattleStatusView
{
    void SetLabels(string firstScore, string secondScore, string statusNumber, string feed);
    // 0 shows the first team's half of the banner, 0.5 the second's.
    void SetBannerOffset(float offset);
    void ShowTimer();
    // Minutes and seconds left.
    void SetTimer(string text);
    void AddNotice(string text, int kind, float seconds);
    void ShowGain(uint actorId, uint points);
    void HideHudGroup(int group);
    void ShowResultScreen(bool show);
    void OpenResultScreen(bool firstTeam, BattleResult result);
    void EndBattleControl();
    // The item quests' conditions: a won team battle, and the outcome kind 3.
    void AdvanceQuest(bool won);
    string ActorName(uint actorId);
    // 2 for the first team, 3 for the second.
    int ActorSide(uint actorId);
}
