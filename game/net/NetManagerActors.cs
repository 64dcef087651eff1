using System.IO;
using qirn.Game;
using VarurIzorov;

// What the server relays of the other players' characters and announces of actors in general:
// moves, positions, turns, actions, hits, health and stat changes, revivals, gates and boosts.
public partial class NetManager
{
    public const string RevivedFormat = "Actor {0} revived with {1} hit points";

    // The actor's id when the registry holds it; otherwise one error line naming it.
    static bool Find(uint actorId, string what)
    {
        INetCharacters characters = NetScene.Characters;
        if (characters != null && characters.Exists(actorId) && NetScene.Actors != null)
            return true;
        GameLog.LogError(string.Format("{0}: no actor {1}", what, actorId));
        return false;
    }

    void OnActorMove(MemoryStream payload)
    {
        MoveNotify notice = Deserialize<MoveNotify>(payload);
        if (!Find(notice.ActorId, "Move"))
            return;
        if (NetScene.Actors.IsRemoteCharacter(notice.ActorId))
            NetScene.Actors.MoveTo(notice.ActorId, ToWorldPosition(notice.To));
    }

    void OnActorAction(MemoryStream payload)
    {
        PlayerAction action = Deserialize<PlayerAction>(payload);
        if (!Find(action.ActorId, "Action") || !NetScene.Actors.IsRemoteCharacter(action.ActorId))
            return;
        if (!IsFinite(action.Heading, "heading", action.ActorId))
            return;
        NetScene.Actors.PlayAction(action.ActorId, ToWorldPosition(action.From), action.TargetId,
                                   ToWorldPosition(action.To), action.Heading, action.Action, action.Value5);
    }

    void OnActorPosition(MemoryStream payload)
    {
        PositionSync sync = Deserialize<PositionSync>(payload);
        if (sync.ActorId == LocalId)
            return;
        if (!Find(sync.ActorId, "Position") || !NetScene.Actors.IsRemoteCharacter(sync.ActorId))
            return;
        if (IsFinite(sync.Heading, "heading", sync.ActorId))
            NetScene.Actors.SyncPosition(sync.ActorId, ToWorldPosition(sync.Position), sync.Heading);
    }

    void OnTurnNotify(MemoryStream payload)
    {
        TurnNotify turn = Deserialize<TurnNotify>(payload);
        if (!Find(turn.ActorId, "Turn") || turn.ActorId == LocalId)
            return;
        if (NetScene.Actors.IsRemoteCharacter(turn.ActorId))
        {
            NetScene.Actors.SetDestination(turn.ActorId, ToWorldPosition(turn.Pos));
            GameLog.Log(string.Format("Turn of actor {0} relayed", turn.ActorId));
            return;
        }
        if (!IsFinite(turn.Heading, "heading", turn.ActorId))
            return;
        INetCharacters characters = NetScene.Characters;
        Vector3 position = ToWorldPosition(turn.Pos);
        position.y = characters.GetPosition(turn.ActorId).y;
        characters.Place(turn.ActorId, position, turn.Heading);
    }

    void OnActorActionNotify(MemoryStream payload)
    {
        ActorActionNotify notice = Deserialize<ActorActionNotify>(payload);
        if (notice.ActionId == 0 && notice.SourceId == LocalId)
        {
            GameLog.LogError(
                string.Format("Revival of actor {0} with no health from the local player refused", notice.ActorId));
            return;
        }
        if (!Find(notice.ActorId, "Revival"))
            return;
        INetActors actors = NetScene.Actors;
        if (!actors.HasController(notice.ActorId) || !actors.IsReady(notice.ActorId))
            return;
        actors.Revive(notice.ActorId, notice.ActionId, notice.ActionValue);
        GameLog.Log(string.Format(RevivedFormat, notice.ActorId, notice.ActionId));
        if (PlayMode() != TeamBattleMode || !IsFinite(notice.Heading, "heading", notice.ActorId))
            return;
        Vector3 position = ToWorldPosition(notice.Pos);
        NetScene.Characters.Place(notice.ActorId, position, notice.Heading);
        if (actors.IsRemoteCharacter(notice.ActorId))
            actors.SetDestination(notice.ActorId, position);
    }

    void OnTargetNotify(MemoryStream payload)
    {
        TargetNotify notice = Deserialize<TargetNotify>(payload);
        if (!Find(notice.ActorId, "Target") || !Find(notice.MobId, "Target"))
            return;
        if (NetScene.Actors.IsGate(notice.MobId))
            NetScene.Actors.Activate(notice.MobId, notice.ActorId);
    }

    void OnActorNotify(MemoryStream payload)
    {
        ActorNotify notice = Deserialize<ActorNotify>(payload);
        if (!Find(notice.ActorId, "Close"))
            return;
        if (!NetScene.Actors.IsGate(notice.ActorId))
        {
            GameLog.LogError(string.Format("Close: actor {0} is no gate", notice.ActorId));
            return;
        }
        NetScene.Actors.Close(notice.ActorId);
    }

    void OnActorUpdateList(MemoryStream payload)
    {
        ActorUpdateList list = Deserialize<ActorUpdateList>(payload);
        int count = Shortest(list.ActorIds.Count, list.IntValues.Count, list.Flags.Count, list.UintValues.Count, 22);
        for (int i = 0; i < count; i++)
        {
            uint id = list.ActorIds[i];
            if (!Find(id, "Health"))
                return;
            if (NetScene.Actors.HasController(id))
                NetScene.Actors.ChangeHealth(id, list.IntValues[i], list.Flags[i], list.UintValues[i]);
        }
    }

    void OnActorValueList(MemoryStream payload)
    {
        ActorValueList list = Deserialize<ActorValueList>(payload);
        int count =
            Shortest(list.ActorIds.Count, list.IntValues.Count, list.UintValues.Count, list.UintValues.Count, 23);
        for (int i = 0; i < count; i++)
        {
            uint id = list.ActorIds[i];
            if (!Find(id, "Second stat"))
                return;
            if (NetScene.Actors.HasController(id))
                NetScene.Actors.ChangeSecondStat(id, list.IntValues[i], list.UintValues[i]);
        }
    }

    // The parallel lists are applied as far as all of them reach; a shorter one is logged.
    static int Shortest(int ids, int a, int b, int c, int messageId)
    {
        int count = System.Math.Min(System.Math.Min(ids, a), System.Math.Min(b, c));
        if (count < ids)
            GameLog.LogWarning(string.Format("Message {0}: values for {1} of {2} actors", messageId, count, ids));
        return count;
    }

    void OnHitResult(MemoryStream payload)
    {
        HitAns answer = Deserialize<HitAns>(payload);
        if (!Find(answer.AttackerId, "Hit"))
            return;
        Vector3 attackerPosition = ToWorldPosition(answer.AttackerPos);
        foreach (MobState state in answer.Targets)
        {
            if (!Find(state.TargetId, "Hit target"))
                return;
            if (NetScene.Actors.HasController(state.TargetId))
                NetScene.Actors.ApplyHitResult(state.TargetId, answer.AttackerId, attackerPosition, answer.SkillId,
                                               answer.StepIndex, answer.HitIndex, state);
            if (state.Killed)
                GameLog.Log(string.Format("Actor {0} fell to a hit of actor {1}", state.TargetId, answer.AttackerId));
        }
    }

    // The first field names the character that rose a level; only another player's shows it.
    void OnLevelUp(MemoryStream payload)
    {
        LevelUp levelUp = Deserialize<LevelUp>(payload);
        if (levelUp.PlayerNo != LocalId && Find(levelUp.PlayerNo, "Level-up") &&
            NetScene.Actors.IsRemoteCharacter(levelUp.PlayerNo))
            NetScene.Actors.PlayLevelUpEffect(levelUp.PlayerNo);
    }

    void OnPlayerFlag(MemoryStream payload)
    {
        PlayerFlag flag = Deserialize<PlayerFlag>(payload);
        if (Find(flag.ActorId, "Boost") && NetScene.Actors.IsRemoteCharacter(flag.ActorId))
            NetScene.Actors.SetBoost(flag.ActorId, flag.Flag);
    }
}
