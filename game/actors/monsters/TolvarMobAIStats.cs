using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// A monster's level-dependent numbers from the stat table, and the per-race prototype that puts a
// reused monster's speeds and timings back before they are scaled again.
public partial class TolvarMobAIController
{
    public bool LoadStats()
    {
        MonsterStatTable table = MonsterStatTable.Instance;
        MonsterStatRow row = table != null ? table.GetStats(raceId, level) : null;
        if (row == null)
        {
            GameLog.LogError(string.Format("No monster statistics for {0} at level {1}", (eRaceID)raceId, level));
            return false;
        }
        // Taken before the first load of the race scales them: a prototype taken later would hold
        // scaled values, and a reused monster would be scaled once more each life.
        if (!protoContexts.ContainsKey((eRaceID)raceId))
            protoContexts[(eRaceID)raceId] = new ProtoMobContext(this);
        attackPower = row.attack;
        maxHp = hp = row.hp;
        expReward = row.expReward;
        ScaleAttacks(row.attackSpeedScale, row.recoveryScale);
        SetMoveSpeed(row.moveSpeed);
        criticalChance = row.criticalChance;
        settings.normalChance = row.normalChance;
        settings.statReserve0 = row.reserve0;
        settings.specialChance = row.specialChance;
        settings.decisionInterval = row.decisionInterval * MobRandom.Float(0.8f, 1.2f);
        accuracy = row.accuracy;
        defence = row.defence;
        statReserve2 = row.reserve2;
        settings.evadeChance = row.evadeChance;
        return true;
    }

    // The speeds and timings of a race's monster before its statistics scaled them. The values are
    // copies: the prototype never shares an object with a monster, so reuse cannot compound them.
    public class ProtoMobContext
    {
        public readonly ActorMotionConfig motion = new ActorMotionConfig();
        public readonly MobBehaviourSettings settings = new MobBehaviourSettings();

        public ProtoMobContext(TolvarMobAIController monster)
        {
            motion.moveSpeed = monster.motion.moveSpeed;
            motion.runAnimSpeed = monster.motion.runAnimSpeed;
            motion.turnSpeed = monster.motion.turnSpeed;
            settings.decisionInterval = monster.settings.decisionInterval;
            settings.normalAttacks = Timings(monster.settings.normalAttacks);
            settings.specialAttacks = Timings(monster.settings.specialAttacks);
        }

        static MobAttack[] Timings(MobAttack[] entries)
        {
            var copies = new MobAttack[entries.Length];
            for (int i = 0; i < entries.Length; i++)
            {
                copies[i] = new MobAttack();
                if (entries[i] == null)
                    continue;
                copies[i].animSpeed = entries[i].animSpeed;
                copies[i].recoveryTime = entries[i].recoveryTime;
            }
            return copies;
        }

        public void ApplyTo(TolvarMobAIController monster)
        {
            monster.motion.moveSpeed = motion.moveSpeed;
            monster.motion.runAnimSpeed = motion.runAnimSpeed;
            monster.motion.turnSpeed = motion.turnSpeed;
            monster.settings.decisionInterval = settings.decisionInterval;
            Restore(settings.normalAttacks, monster.settings.normalAttacks);
            Restore(settings.specialAttacks, monster.settings.specialAttacks);
        }

        // A monster with fewer entries than the prototype gets the ones it has.
        static void Restore(MobAttack[] kept, MobAttack[] entries)
        {
            int count = Mathf.Min(kept.Length, entries.Length);
            for (int i = 0; i < count; i++)
            {
                if (entries[i] == null)
                    continue;
                entries[i].animSpeed = kept[i].animSpeed;
                entries[i].recoveryTime = kept[i].recoveryTime;
            }
        }
    }
}
