using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// A gate or another activated object, as the server opens and closes it.
public interface INetGate
{
    bool Activate(ActorController activator);
    void Close();
    void SetOpened();
}

// The character registry and the actors as the network manager's handlers reach them: ids from
// the wire are looked up here, and an id that names nothing, or an actor without the component an
// order needs, is answered false or dropped.
public class NetCharacterSeam : INetCharacters, INetActors
{
    readonly CharacterRegistry registry;

    public NetCharacterSeam(CharacterRegistry registry) { this.registry = registry; }

    public static void Install(CharacterRegistry registry)
    {
        var seam = new NetCharacterSeam(registry);
        NetScene.Characters = seam;
        NetScene.Actors = seam;
    }

    Transform Character(uint actorId) { return actorId > int.MaxValue ? null : registry.GetCharacter((int)actorId); }

    T Get<T>(uint actorId)
        where T : Component
    {
        Transform character = Character(actorId);
        return character != null ? character.GetComponent<T>() : null;
    }

    // The character registry.

    public uint LocalId
    {
        get {
            return (uint)registry.GetLocalId();
        }
    }

    public bool LocalStarted
    {
        get {
            Transform local = registry.GetLocalCharacter();
            var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
            return player != null && player.ready;
        }
    }

    public bool Exists(uint actorId) { return Character(actorId) != null; }

    public List<uint> ActorIds()
    {
        var ids = new List<uint>();
        foreach (DictionaryEntry entry in registry.GetCharacters())
            ids.Add((uint)(int)entry.Key);
        return ids;
    }

    public Vector3 GetPosition(uint actorId)
    {
        Transform character = Character(actorId);
        return character != null ? character.position : Vector3.zero;
    }

    public void Place(uint actorId, Vector3 position, float heading)
    {
        Transform character = Character(actorId);
        if (character == null)
            return;
        var player = character.GetComponent<PlayerCharacterController>();
        if (player != null)
            player.Teleport(position);
        else
            character.position = position;
        character.rotation = Quaternion.Euler(0f, heading, 0f);
    }

    public bool CreateRemoteCharacter(PlayerInfo player) { return registry.CreateRemoteCharacter(player) != null; }

    public uint SpawnMonster(uint kind, uint actorId, Vector3 position, float heading, uint health, uint secondStat)
    {
        if (actorId > int.MaxValue)
        {
            GameLog.LogError("A monster id out of range refused: " + actorId);
            return 0;
        }
        Transform monster =
            registry.SpawnMonster((eRaceID)kind, (int)actorId, position, heading, (int)health, (int)secondStat);
        var actor = monster != null ? monster.GetComponent<ActorController>() : null;
        return actor != null ? (uint)actor.actorId : 0;
    }

    public bool RemoveCharacter(uint actorId)
    {
        return actorId <= int.MaxValue && registry.RemoveCharacter((int)actorId);
    }

    public void ChangeLocalId(uint oldId, uint newId)
    {
        if (oldId > int.MaxValue || newId > int.MaxValue)
        {
            GameLog.LogError("A local id out of range refused: " + newId);
            return;
        }
        registry.ChangeLocalId((int)oldId, (int)newId);
    }

    public void SetLocalName(string name)
    {
        Transform local = registry.GetLocalCharacter();
        var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
        if (player != null)
            player.displayName = name ?? "";
    }

    public void PlaceLocal(PlayerInfo player, Vector3 position, float heading, int side)
    {
        Transform local = registry.GetLocalCharacter();
        var controller = local != null ? local.GetComponent<PlayerCharacterController>() : null;
        if (controller == null)
            return;
        controller.playerInfo = player;
        if (player != null && player.User != null)
            controller.displayName = player.User.Name ?? "";
        controller.faction = side;
        Place(LocalId, position, heading);
    }

    public void SetSide(uint actorId, int side)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.faction = side;
    }

    public void LeaveScene() { registry.RemoveAllButLocal(); }

    // The actors.

    public bool IsRemoteCharacter(uint actorId) { return Get<RemoteCharacterController>(actorId) != null; }

    public bool HasController(uint actorId) { return Get<ActorController>(actorId) != null; }

    public bool IsReady(uint actorId)
    {
        var actor = Get<ActorController>(actorId);
        var player = actor as PlayerCharacterController;
        return actor != null && (player == null || player.ready);
    }

    public bool IsGate(uint actorId)
    {
        Transform character = Character(actorId);
        return InterfaceLookup.Find<INetGate>(character) != null;
    }

    public void MoveTo(uint actorId, Vector3 position)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.MoveTo(position);
    }

    public void SyncPosition(uint actorId, Vector3 position, float heading)
    {
        var remote = Get<RemoteCharacterController>(actorId);
        if (remote != null)
            remote.MoveToPoint(position, heading);
    }

    public void SetDestination(uint actorId, Vector3 position)
    {
        var remote = Get<RemoteCharacterController>(actorId);
        if (remote != null)
            remote.SetMoveTarget(position);
    }

    public void PlayAction(uint actorId, Vector3 from, uint targetId, Vector3 to, float heading, int action, uint value)
    {
        var remote = Get<RemoteCharacterController>(actorId);
        if (remote == null)
            return;
        if (value > int.MaxValue)
        {
            GameLog.LogError("An action step out of range dropped for actor " + actorId + ": " + value);
            return;
        }
        remote.PlayAction(from, Character(targetId), to, heading, action, (int)value);
    }

    public void Revive(uint actorId, uint health, uint secondStat)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.InitVitals((int)System.Math.Min(health, int.MaxValue),
                             (int)System.Math.Min(secondStat, int.MaxValue));
    }

    public void ChangeHealth(uint actorId, int delta, bool flag, uint value)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.ApplyHpChange(null, delta, flag, (int)System.Math.Min(value, int.MaxValue));
    }

    public void ChangeSecondStat(uint actorId, int delta, uint value)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.SetMp(delta, (int)System.Math.Min(value, int.MaxValue));
    }

    // The indices come from the wire: the struck actor range-checks them against the action data.
    public void ApplyHitResult(uint targetId, uint attackerId, Vector3 attackerPosition, uint skill, uint step,
                               uint hit, MobState state)
    {
        var target = Get<ActorController>(targetId);
        if (target == null)
            return;
        if (skill > int.MaxValue || step > int.MaxValue || hit > int.MaxValue)
        {
            GameLog.LogError(string.Format("A hit with indices out of range dropped: {0} {1} {2}", skill, step, hit));
            return;
        }
        target.ReceiveServerHit(Get<ActorController>(attackerId), attackerPosition, (int)skill, (int)step, (int)hit,
                                state);
    }

    public void SetBoost(uint actorId, bool on)
    {
        var remote = Get<RemoteCharacterController>(actorId);
        if (remote != null)
            remote.SetHaste(on);
    }

    public void PlayLevelUpEffect(uint actorId)
    {
        var remote = Get<RemoteCharacterController>(actorId);
        if (remote != null)
            remote.PlaySpawnEffect();
    }

    INetGate Gate(uint gateId)
    {
        Transform character = Character(gateId);
        return InterfaceLookup.Find<INetGate>(character);
    }

    public bool Activate(uint gateId, uint activatorId)
    {
        INetGate gate = Gate(gateId);
        return gate != null && gate.Activate(Get<ActorController>(activatorId));
    }

    public void Close(uint gateId)
    {
        INetGate gate = Gate(gateId);
        if (gate != null)
            gate.Close();
    }

    public void SetOpen(uint gateId)
    {
        INetGate gate = Gate(gateId);
        if (gate != null)
            gate.SetOpened();
    }

    public void ApplyItemEffect(uint actorId, TolvarItemDef.ItemData item, float seconds)
    {
        var actor = Get<ActorController>(actorId);
        if (actor != null)
            actor.ApplyItemEffect(item, seconds);
    }

    public bool SnapToGround(uint actorId)
    {
        var actor = Get<ActorController>(actorId);
        return actor != null && actor.SnapToGround();
    }

    public void LieDead(uint actorId)
    {
        var actor = Get<ActorController>(actorId);
        if (actor == null)
            return;
        actor.hp = 0f;
        actor.OnKilled(null, actor.transform.position);
        // The characters' own death sequences set the state and play the pose.
        if (!(actor is RemoteCharacterController) && !(actor is PlayerCharacterController))
            actor.Die();
    }

    public bool AttachWeapon(uint actorId, TolvarItemDef.ItemData item, uint effect)
    {
        var view = Get<EquipmentView>(actorId);
        return view != null && view.AttachWeapon(item, effect);
    }

    public bool AttachArmor(uint actorId, TolvarItemDef.ItemData item)
    {
        var view = Get<EquipmentView>(actorId);
        return view != null && view.AttachArmor(item);
    }

    public int GroundLayers
    {
        get {
            return ActorController.GroundMask;
        }
    }
}
