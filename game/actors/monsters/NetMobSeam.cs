using VarurIzorov;

// The monsters and their manager as the network manager's handlers reach them. Every id, state,
// level and attack index comes off the wire: an id naming no monster is dropped, the rest are
// range-checked before a monster sees them.
public class NetMobSeam : INetMobs
{
    const int HighestSpawnState = (int)MobAIState.AttackRecover;

    public static void Install() { NetScene.Mobs = new NetMobSeam(); }

    static Transform Character(uint id)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        return registry != null && id <= int.MaxValue ? registry.GetCharacter((int)id) : null;
    }

    static TolvarMobAIController Mob(uint id)
    {
        Transform character = Character(id);
        return character != null ? character.GetComponent<TolvarMobAIController>() : null;
    }

    public bool HasAI(uint mobId) { return Mob(mobId) != null; }

    public float MoveSpeed(uint mobId)
    {
        TolvarMobAIController mob = Mob(mobId);
        return mob != null ? mob.motion.moveSpeed : 0f;
    }

    public void SetSpawnState(uint mobId, int state)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.aiState = Mathf.Clamp(state, 0, HighestSpawnState);
    }

    public void SetAIParams(uint mobId, float first, float second, float third)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.spawnParams = new MobSpawnParams { first = first, second = second, third = third };
    }

    // A level without statistics leaves the monster as it was; the monster has logged it.
    public void InitStartValue(uint mobId, uint value)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob == null)
            return;
        try
        {
            mob.InitLevel((int)Mathf.Min(value, int.MaxValue));
        }
        catch (System.InvalidOperationException)
        {
            mob.level = 0;
        }
    }

    // The monster carries the current stage's drops; the areas the server names are not drops.
    public void SetAreas(uint mobId, int[] areas)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob == null)
            return;
        mob.ClearDrops();
        mob.AddDrops(MobScene.Drops != null ? MobScene.Drops.StageDrops : null);
    }

    public void SetMoveSpeed(uint mobId, float speed)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.SetMoveSpeed(speed);
    }

    public void SteerTowards(uint mobId, Vector3 direction)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.SetCorrection(direction);
    }

    public void SetTarget(uint mobId, uint targetId)
    {
        TolvarMobAIController mob = Mob(mobId);
        Transform target = Character(targetId);
        if (mob != null && target != null)
            mob.Engage(target, 0);
    }

    public uint GetTargetId(uint mobId)
    {
        TolvarMobAIController mob = Mob(mobId);
        return mob != null ? mob.GetTargetId() : 0;
    }

    public void ClearTarget(uint mobId)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.ClearTarget();
    }

    public void SetAttackPosition(uint mobId, Vector3 position)
    {
        TolvarMobAIController mob = Mob(mobId);
        if (mob != null)
            mob.SetHomePoint(position);
    }

    public void StartMobAttack(uint mobId, uint attack, bool critical, float delaySeconds)
    {
        Transform character = Character(mobId);
        if (character != null)
            MobAIManager.Instance.ApplyRemoteAttack(character, attack, critical, delaySeconds);
    }

    // The server ran the battle: without it the battle stops where it stands, no monster of it
    // taking a target again in the local combat that follows.
    public void HandleConnectionLost()
    {
        MobAIManager.Instance.ResetAll();
        MobAIManager.Instance.StandDown();
    }
}
