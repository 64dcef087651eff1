using qirn.Game;
using VarurIzorov;

// The actor components that remote synchronisation drives. Each operation names the component it
// acts on and returns false when the actor does not carry it.
public interface INetActors
{
    bool IsRemoteCharacter(uint actorId);
    bool HasController(uint actorId);
    bool IsReady(uint actorId);
    bool IsGate(uint actorId);

    void MoveTo(uint actorId, Vector3 position);
    void SyncPosition(uint actorId, Vector3 position, float heading);
    void SetDestination(uint actorId, Vector3 position);
    void PlayAction(uint actorId, Vector3 from, uint targetId, Vector3 to, float heading, int action, uint value);
    void Revive(uint actorId, uint health, uint secondStat);
    void ChangeHealth(uint actorId, int delta, bool flag, uint value);
    void ChangeSecondStat(uint actorId, int delta, uint value);
    void ApplyHitResult(uint targetId, uint attackerId, Vector3 attackerPosition, uint skill, uint step, uint hit,
                        MobState state);
    void SetBoost(uint actorId, bool on);
    void PlayLevelUpEffect(uint actorId);
    bool Activate(uint gateId, uint activatorId);
    void Close(uint gateId);
    void SetOpen(uint gateId);
    void ApplyItemEffect(uint actorId, TolvarItemDef.ItemData item, float seconds);
    bool SnapToGround(uint actorId);
    // Dead where it stands, then the neutral hit that sets its pose.
    void LieDead(uint actorId);
    // False when the character has no equipment component.
    bool AttachWeapon(uint actorId, TolvarItemDef.ItemData item, uint effect);
    bool AttachArmor(uint actorId, TolvarItemDef.ItemData item);
    // The ground layers of the actors, for the rays that find a point's height.
    int GroundLayers { get; }
}
