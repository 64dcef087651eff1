using System.Collections.Generic;
using VarurIzorov;

// The actors one cast of a player's skill struck, over every projectile the cast launched (a
// spawner's pieces share their spawner's tally); told in the log once the last of them is gone.
public class StrikeTally
{
    readonly int skill;
    readonly HashSet<ActorController> struck = new HashSet<ActorController>();
    int live;

    public StrikeTally(int skill)
    {
        this.skill = skill;
    }

    public int Count { get { return struck.Count; } }

    public void Join() { live++; }

    public void Strike(ActorController victim)
    {
        if (victim != null)
            struck.Add(victim);
    }

    public void Leave()
    {
        if (--live != 0)
            return;
        if (struck.Count == 0)
            GameLog.Log("Skill " + skill + " missed");
        else
            GameLog.Log("Skill " + skill + " struck " + struck.Count + (struck.Count == 1 ? " actor" : " actors"));
    }
}
