using System.Collections.Generic;
using VarurIzorov;

// The actors one cast of a player's skill struck, over every projectile the cast launched (a
// spawner's pieces share their spawner's tally); told in the log once the last of them is gone,
// with the kinds of projectile the cast ran.
public class StrikeTally
{
    readonly int skill;
    readonly HashSet<ActorController> struck = new HashSet<ActorController>();
    readonly SortedSet<string> kinds = new SortedSet<string>(System.StringComparer.Ordinal);
    int live;

    public StrikeTally(int skill) { this.skill = skill; }

    public int Count
    {
        get {
            return struck.Count;
        }
    }

    public void Join(ProjectileBase projectile)
    {
        live++;
        kinds.Add(projectile.GetType().Name);
    }

    public void Strike(ActorController victim)
    {
        if (victim != null)
            struck.Add(victim);
    }

    public void Leave()
    {
        if (--live != 0)
            return;
        string with = " with " + string.Join(", ", kinds);
        if (struck.Count == 0)
            GameLog.Log("Skill " + skill + " missed" + with);
        else
            GameLog.Log("Skill " + skill + " struck " + struck.Count + (struck.Count == 1 ? " actor" : " actors") +
                        with);
    }
}
