using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The character registry as the network manager's handlers use it: actors by their actor id, the
// local player's id, and the creation and removal of other players' characters and of monsters.
public interface INetCharacters
{
    uint LocalId { get; }
    // The local character finished its start-up and takes drops.
    bool LocalStarted { get; }
    bool Exists(uint actorId);
    // A snapshot: the callers may remove characters while they walk it.
    List<uint> ActorIds();
    Vector3 GetPosition(uint actorId);
    // Moves the actor and turns it to the heading in degrees about the vertical axis.
    void Place(uint actorId, Vector3 position, float heading);
    // A remote player's character from its room record; false when none was made.
    bool CreateRemoteCharacter(PlayerInfo player);
    // The monster's actor id in the registry, 0 when none was made.
    uint SpawnMonster(uint kind, uint actorId, Vector3 position, float heading, uint health, uint secondStat);
    bool RemoveCharacter(uint actorId);
    void ChangeLocalId(uint oldId, uint newId);
    // The local character takes its room record: display name, side, position and heading.
    void SetLocalName(string name);
    void PlaceLocal(PlayerInfo player, Vector3 position, float heading, int side);
    void SetSide(uint actorId, int side);
    void LeaveScene();
}
