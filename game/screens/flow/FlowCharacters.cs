using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// The menu's and the battle status's way to the characters: the character registry and the local
// character's actor.
public class FlowCharacters : IFlowCharacters
{
    static CharacterRegistry Registry
    {
        get {
            return CharacterRegistry.Instance;
        }
    }

    public Transform LocalCharacter
    {
        get {
            return Registry == null ? null : Registry.GetLocalCharacter();
        }
    }

    public Transform CreateLocal(int kind)
    {
        CharacterRegistry registry = Registry;
        if (registry == null)
            return null;
        registry.DestroyLocalCharacter();
        return registry.CreateLocalCharacter((eRaceID)kind, registry.LocalId, Vector3.zero, Quaternion.identity);
    }

    public void RemoveLocal()
    {
        if (Registry != null)
            Registry.DestroyLocalCharacter();
    }

    public void RemoveAllButLocal()
    {
        if (Registry != null)
            Registry.RemoveAllButLocal();
    }

    public void StopLocalController()
    {
        Transform local = LocalCharacter;
        var player = local == null ? null : local.GetComponent<PlayerCharacterController>();
        if (player == null)
            return;
        player.StopAllCoroutines();
        player.enabled = false;
    }

    public void SetEquipmentDisplay(Transform character, bool shown)
    {
        var actor = character == null ? null : character.GetComponent<ActorController>();
        if (actor != null)
            actor.RefreshEquipmentVisuals(shown);
    }

    public int CharacterLayers
    {
        get {
            return ActorController.LayerMasks[1] | ActorController.LayerMasks[2];
        }
    }

    public void ApplyEquipment(ItemInfo item, GameObject target)
    {
        if (item != null && target != null)
            GameState.EquipItem(item, false, target.transform);
    }

    public string NameOf(uint actorId)
    {
        ActorController actor = ActorOf(actorId);
        return actor == null ? null : actor.displayName;
    }

    // The side is the faction the network manager gives the room's players (2 or 3).
    public int SideOf(uint actorId)
    {
        ActorController actor = ActorOf(actorId);
        return actor == null ? 0 : actor.faction;
    }

    ActorController ActorOf(uint actorId)
    {
        Transform found = Find(actorId);
        return found == null ? null : found.GetComponent<ActorController>();
    }

    public Transform Find(uint actorId) { return Registry == null ? null : Registry.GetCharacter((int)actorId); }

    // A battle ended by the server leaves the local character standing without its controls.
    public void EndBattleControl() { StopLocalController(); }
}
