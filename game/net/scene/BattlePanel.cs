using qirn.Game;

// The battle-status panel of a team battle as its handlers feed it.
public interface IBattlePanel
{
    void SetStatus(BattleStatus status);
    void ApplyScore(BattleScoreNotify score);
    void Finish(BattleResult result);
    void SetTimeLeft(float seconds);
    void AddPlayerLine(uint actorId, bool joined);
    void AddPickupLine(uint actorId, TolvarItemDef.ItemData item);
}
