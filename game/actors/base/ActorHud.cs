using VarurIzorov;

// The game screen's part in combat, as the actors use it: floating numbers, gauges, name labels
// and notices. The screens' root controller implements it and installs itself in `ActorScene`.
public interface IActorHud
{
    Transform HudTransform { get; }
    void ShowDamageNumber(Transform anchor, int amount, Color colour, bool critical, bool flagB, bool flagC);
    void UpdateEnemyGauge(Transform actor);
    void ShowExpGain(Transform anchor, int amount);
    void ShowCurrencyGain(Transform anchor, int amount);
    void AddNameLabel(Transform character, string name);
    void RemoveNameLabel(Transform character);
    float QueueNotice(string text, float seconds, bool noDuplicates);
    void RefreshCharacterView();
    void ResetBattlePanels();
    // A flyer the HUD sent reached its element.
    void OnFlyerArrived();
    // A kill in a timed play mode sends its share of the stage's time from where it fell to the timer.
    void LaunchTimeBonus(Vector3 from);
}

// Where the actors find the scene's parts that later folders own; null while the scene has none.
public static class ActorScene
{
    public static IActorHud Hud;
    public static IMonsterPools MonsterPools;
    public static IItemModelPools ItemPools;
}
