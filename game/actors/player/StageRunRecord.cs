using System.Collections.Generic;
using qirn.Game;

// The statistics of the current stage, kept by the player's character.
public class StageRunRecord
{
    public List<ItemInfo> loot = new List<ItemInfo>();
    public Dictionary<int, int> counts = new Dictionary<int, int>();
    public bool paused;
    public int statA;
    public float elapsed;
    public int statB;
    public int damageTaken;
    public float statC;
    public int currencyGained;
    public bool skillNoticePending;
    // Experience the stage's kills brought, bonus included.
    public uint expGained;
    // Hit points the character's hits took from others.
    public int damageDealt;

    public void Reset()
    {
        loot.Clear();
        counts.Clear();
        paused = false;
        statA = statB = damageTaken = currencyGained = damageDealt = 0;
        elapsed = statC = 0f;
        skillNoticePending = false;
        expGained = 0;
    }

    public int GetTotalCount()
    {
        int total = 0;
        foreach (int count in counts.Values)
            total += count;
        return total;
    }

    // Every item of the loot goes to the current character.
    public void CollectLoot()
    {
        foreach (ItemInfo item in loot)
            GameState.AddItem(item, true);
    }
}
