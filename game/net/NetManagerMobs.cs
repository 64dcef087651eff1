using System.IO;
using qirn.Game;
using VarurIzorov;

// The server's monster decisions played out: where monsters appear, whom they chase, when they attack.
public partial class NetManager
{
    const float MovingSpeed = 0.1f;
    const int ChaseState = 2;
    const int AttackState = 3;

    void OnMobSpawn(MemoryStream payload)
    {
        MobSpawnNotify notice = Deserialize<MobSpawnNotify>(payload);
        INetCharacters characters = NetScene.Characters;
        INetMobs mobs = NetScene.Mobs;
        INetActors actors = NetScene.Actors;
        if (characters == null)
            return;
        foreach (MobSpawnInfo spawn in notice.Mobs)
        {
            if (!IsFinite(spawn.Heading, "heading", spawn.ActorId) ||
                !IsFinite(spawn.ChaseSpeed, "chase speed", spawn.ActorId))
                continue;
            uint id = characters.SpawnMonster(spawn.MobKind, spawn.ActorId, ToWorldPosition(spawn.Position),
                                              spawn.Heading, spawn.Health, spawn.SecondStat);
            if (id == 0)
                continue;
            GameLog.Log(string.Format("Server monster {0} of kind {1} spawned", id, spawn.MobKind));
            if (actors != null && actors.HasController(id))
                actors.SnapToGround(id);
            if (mobs != null && mobs.HasAI(id))
            {
                mobs.SetSpawnState(id, (int)spawn.SpawnState);
                // Statistics not yet applied leave the move speed below the threshold.
                if (mobs.MoveSpeed(id) < MovingSpeed)
                {
                    if (spawn.AIParams != null)
                        ApplyAIParams(id, spawn.AIParams);
                    mobs.InitStartValue(id, spawn.StartValue);
                }
                int[] areas = NetScene.Screens == null ? null : NetScene.Screens.StageAreas;
                mobs.SetAreas(id, areas ?? new int[0]);
            }
            if (actors != null && actors.IsGate(id) && spawn.Open)
                actors.SetOpen(id);
            if ((int)spawn.SpawnState == ChaseState)
                MobChase(spawn.ActorId, spawn.TargetId, characters.GetPosition(id), spawn.Heading, spawn.ChaseSpeed);
            else if ((int)spawn.SpawnState == AttackState && mobs != null)
                mobs.StartMobAttack(id, spawn.AttackValue, false, 0.0f);
        }
    }

    // The three floats in field order; a record with a non-finite one keeps the monster's own.
    static void ApplyAIParams(uint mobId, MobAIParams parameters)
    {
        if (IsFinite(parameters.Param1, "AI parameter", mobId) && IsFinite(parameters.Param2, "AI parameter", mobId) &&
            IsFinite(parameters.Param3, "AI parameter", mobId))
            NetScene.Mobs.SetAIParams(mobId, parameters.Param1, parameters.Param2, parameters.Param3);
    }

    void OnMobChase(MemoryStream payload)
    {
        MobChaseNotify notice = Deserialize<MobChaseNotify>(payload);
        if (IsFinite(notice.Heading, "heading", notice.MobId))
            MobChase(notice.MobId, notice.TargetId, ToWorldPosition(notice.MobPos), notice.Heading, notice.Speed);
    }

    public void MobChase(uint mobId, uint targetId, Vector3 position, float heading, float speed)
    {
        if (!Find(mobId, "Chase") || !Find(targetId, "Chase target"))
            return;
        INetMobs mobs = NetScene.Mobs;
        if (mobs == null || !mobs.HasAI(mobId))
            return;
        if (!IsFinite(speed, "speed", mobId))
            return;
        if (speed < 0)
        {
            GameLog.LogError(string.Format("Refused a speed of {0} for {1}", speed, mobId));
            return;
        }
        mobs.SetMoveSpeed(mobId, speed);
        INetCharacters characters = NetScene.Characters;
        if (PositionSnap)
        {
            position.y = characters.GetPosition(targetId).y;
            characters.Place(mobId, position, heading);
        }
        else
        {
            Vector3 direction = position - characters.GetPosition(mobId);
            direction.y = 0;
            mobs.SteerTowards(mobId, direction);
        }
        mobs.SetTarget(mobId, targetId);
    }

    void OnMobAttack(MemoryStream payload)
    {
        MobAttackNotify notice = Deserialize<MobAttackNotify>(payload);
        if (!Find(notice.MobId, "Attack"))
            return;
        INetCharacters characters = NetScene.Characters;
        INetMobs mobs = NetScene.Mobs;
        if (mobs != null && mobs.HasAI(notice.MobId))
        {
            Vector3 position = ToWorldPosition(notice.MobPos);
            if (PositionSnap && IsFinite(notice.Heading, "heading", notice.MobId))
            {
                position.y = characters.GetPosition(notice.MobId).y;
                characters.Place(notice.MobId, position, notice.Heading);
            }
            else if (!PositionSnap)
            {
                mobs.SetAttackPosition(notice.MobId, position);
            }
        }
        if (!Find(notice.TargetId, "Attack target"))
            return;
        Vector3 mob = characters.GetPosition(notice.MobId);
        Vector3 facing = characters.GetPosition(notice.TargetId) - mob;
        facing.y = 0;
        if (facing.sqrMagnitude > 0)
            characters.Place(notice.MobId, mob, Quaternion.LookRotation(facing).eulerAngles.y);
        if (mobs != null)
            mobs.StartMobAttack(notice.MobId, notice.AttackId, notice.Field6, notice.DelayMs / 1000.0f);
    }
}
