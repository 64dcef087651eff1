using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

// The resident registry of a battle's characters: it creates, numbers, finds and destroys the
// local player's character, the other players' characters built from server records, and monsters,
// each under a 32-bit identifier the network code addresses them by. It also keeps the monster
// objects a scene places in advance, so a monster announced at the same spot reuses the object.
public class CharacterRegistry : MonoBehaviour
{
    const string RegistryName = "CharacterRegistry";
    static CharacterRegistry instance;

    public Transform LocalCharacter;
    public Hashtable Characters = new Hashtable();
    public List<GameObject> ParkedMonsters = new List<GameObject>();
    public int LocalId;
    public int NextId = 1;
    // The pools' models that have lived and gone back, so that their next life is told apart from
    // a model the pool made ahead.
    readonly HashSet<GameObject> givenBack = new HashSet<GameObject>();

    public static CharacterRegistry Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(CharacterRegistry)) as CharacterRegistry;
            if (instance == null)
            {
                var holder = new GameObject();
                holder.AddComponent(typeof(CharacterRegistry));
                holder.name = RegistryName;
                instance = FindObjectOfType(typeof(CharacterRegistry)) as CharacterRegistry;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        NetCharacterSeam.Install(this);
        GameState.EquipmentViews = new CharacterEquipmentViews();
    }

    public Hashtable GetCharacters() { return Characters; }

    public Transform GetCharacter(int id) { return Characters[id] as Transform; }

    public bool IsLocalId(int id) { return LocalId == id; }

    public Transform GetLocalCharacter() { return LocalCharacter; }

    public int GetLocalId() { return LocalId; }

    static bool Offline()
    {
        NetManager net = NetManager.Instance;
        return net == null || net.LocalPlay;
    }

    int ChooseId(int id)
    {
        if (Offline() || id == 0)
            return NextId++;
        return id;
    }

    // An id still held by a live character is refused: taking it over would leave that character
    // alive and out of reach.
    bool Taken(int id, string what)
    {
        var held = Characters[id] as Transform;
        if (held == null)
            return false;
        GameLog.LogWarning("The id " + id + " is held by " + held.name + ": the " + what + " is refused");
        return true;
    }

    // Kept above every identifier so far, the two compared unsigned.
    void RaiseNextId(int id)
    {
        if ((uint)(id + 1) > (uint)NextId)
            NextId = id + 1;
    }

    public bool DestroyLocalCharacter()
    {
        if (LocalCharacter == null)
            return false;
        var player = LocalCharacter.GetComponent<PlayerCharacterController>();
        RemoveCharacter(player != null ? player.actorId : LocalId);
        LocalCharacter = null;
        return true;
    }

    public bool RemoveCharacter(int id)
    {
        if (!Characters.ContainsKey(id))
            return false;
        var character = Characters[id] as Transform;
        Characters.Remove(id);
        DestroyCharacter(character);
        return true;
    }

    public void RemoveAllButLocal()
    {
        var others = new List<Transform>();
        foreach (DictionaryEntry entry in Characters)
        {
            var character = entry.Value as Transform;
            if (character != LocalCharacter)
                others.Add(character);
        }
        Characters.Clear();
        foreach (Transform character in others)
            DestroyCharacter(character);
        // The pools go with the battle's scene.
        givenBack.Clear();
        if (LocalCharacter != null)
            Characters[LocalId] = LocalCharacter;
    }

    // A character of a pooled race waits in its pool for the next of its kind.
    void DestroyCharacter(Transform character)
    {
        if (character == null)
            return;
        var actor = character.GetComponent<ActorController>();
        if (actor != null)
            actor.HideEffects(null);
        // The dying hook is the actor's own code, which may have destroyed it.
        if (character == null)
            return;
        IMonsterPools pools = ActorScene.MonsterPools;
        if (actor != null && pools != null && pools.GiveBack(actor.raceId, character.gameObject))
            givenBack.Add(character.gameObject);
        else
            Destroy(character.gameObject);
    }

    static TolvarRaceContext.RaceEntry RaceEntry(eRaceID race)
    {
        TolvarRaceContext races = TolvarRaceContext.Instance;
        return races != null ? races.GetRaceEntry(race) : null;
    }

    public Transform CreateLocalCharacter(eRaceID race, int id, Vector3 position, Quaternion rotation)
    {
        id = ChooseId(id);
        if (Taken(id, "local character"))
            return null;
        TolvarRaceContext.RaceEntry entry = RaceEntry(race);
        if (entry == null)
        {
            GameLog.LogError("No race entry for the local character of race " + (int)race);
            return null;
        }
        if (entry.showcasePrefab == null)
        {
            GameLog.LogError("No local character prefab for race " + (int)race);
            return null;
        }
        var copy = (Transform)Instantiate(entry.showcasePrefab, position, rotation);
        LocalCharacter = copy;
        LocalId = id;
        var player = copy.GetComponent<PlayerCharacterController>();
        if (player == null)
            return null;
        player.Teleport(position);
        player.raceId = (int)race;
        player.actorId = id;
        player.faction = 0;
        player.RestoreVitals(0, 0);
        RaiseNextId(id);
        Characters[id] = copy;
        return copy;
    }

    public Transform CreateRemoteCharacter(PlayerInfo player)
    {
        if (Offline() || player == null || player.Actor == null || player.User == null)
            return null;
        int id = (int)player.Actor.Field3;
        if (id == 0 || Taken(id, "remote character " + player.User.Name))
            return null;
        var race = (eRaceID)player.User.CharacterKind;
        TolvarRaceContext.RaceEntry entry = RaceEntry(race);
        if (entry == null || entry.basePrefab == null)
        {
            GameLog.LogError("No character prefab for race " + (int)race);
            return null;
        }
        MoveInfo move = player.Actor.Move;
        Vector3 position = NetManager.ToWorldPosition(move != null ? move.Position : null);
        float angle = move != null ? move.Angle : 0f;
        var copy = (Transform)Instantiate(entry.basePrefab, position, Quaternion.Euler(0f, angle, 0f));
        var remote = copy.GetComponent<RemoteCharacterController>();
        if (remote == null)
        {
            Destroy(copy.gameObject);
            return null;
        }
        remote.playerInfo = player;
        remote.stateChanged += OnRemoteCharacterEvent;
        remote.raceId = (int)race;
        remote.actorId = id;
        remote.faction = 0;
        remote.displayName = player.User.Name;
        remote.level = (int)player.User.Field4;
        remote.InitVitals((int)player.Actor.Field1, (int)player.Actor.Field2);
        RaiseNextId(id);
        Characters[id] = copy;
        return copy;
    }

    public Transform SpawnMonster(eRaceID race, int id, Vector3 position, float angle)
    {
        return SpawnMonster(race, id, position, angle, 0, 0);
    }

    public Transform SpawnMonster(eRaceID race, int id, Vector3 position, float angle, int a, int b)
    {
        id = ChooseId(id);
        if (Taken(id, "monster"))
            return null;
        GameObject parked = TakeParkedMonster(race, id, position);
        if (parked != null)
        {
            RaiseNextId(id);
            var mob = parked.GetComponent<ActorController>();
            if (mob != null && MobStateHandler != null)
                mob.SetStateChangedHandlerIfNone(MobStateHandler);
            return parked.transform;
        }
        return SetUpMonster(race, id, position, Quaternion.Euler(0f, angle, 0f), a, b);
    }

    public Transform SpawnMonsterWithNewId(eRaceID race, Vector3 position, Quaternion rotation)
    {
        return SetUpMonster(race, NextId++, position, rotation, 0, 0);
    }

    Transform SetUpMonster(eRaceID race, int id, Vector3 position, Quaternion rotation, int a, int b)
    {
        if (Taken(id, "monster"))
            return null;
        IMonsterPools pools = ActorScene.MonsterPools;
        GameObject pooled = pools != null ? pools.Take((int)race, position, rotation) : null;
        Transform copy;
        if (pooled != null)
        {
            copy = pooled.transform;
        }
        else
        {
            TolvarRaceContext.RaceEntry entry = RaceEntry(race);
            if (entry == null || entry.basePrefab == null)
            {
                GameLog.LogError("No monster prefab for race " + race);
                return null;
            }
            copy = (Transform)Instantiate(entry.basePrefab, position, rotation);
        }
        var actor = copy.GetComponent<ActorController>();
        if (actor == null)
            return copy;
        if (MobStateHandler != null)
            actor.SetStateChangedHandlerIfNone(MobStateHandler);
        actor.raceId = (int)race;
        if (pooled != null)
        {
            actor.ResetActor();
            if (givenBack.Remove(pooled))
                GameLog.Log(string.Format(RevivedFormat, (int)race, id));
        }
        actor.InitVitals(a, b);
        actor.actorId = id;
        RaiseNextId(id);
        Characters[id] = copy;
        return copy;
    }

    public const string RevivedFormat = "Monster {0} {1} lives again from its race's pool";

    static bool IsMonster(GameObject thing) { return InterfaceLookup.Find<IMobAI>(thing.transform) != null; }

    // The mob manager's handler for monsters' state events, installed by the mob manager.
    public static ActorStateChangedHandler MobStateHandler;

    public void ChangeLocalId(int oldId, int newId)
    {
        if (oldId == newId)
            return;
        if ((Characters[newId] as Transform) != LocalCharacter && Taken(newId, "local character's new id"))
            return;
        Characters[newId] = LocalCharacter;
        Characters.Remove(oldId);
        if (LocalCharacter != null)
        {
            var player = LocalCharacter.GetComponent<PlayerCharacterController>();
            if (player != null)
                player.actorId = newId;
        }
        LocalId = newId;
        RaiseNextId(LocalId);
    }

    public void ParkMonster(GameObject monster)
    {
        monster.SetActiveRecursively(false);
        ParkedMonsters.Add(monster);
    }

    public void ClearParkedMonsters() { ParkedMonsters.Clear(); }

    // The first parked monster of the race within 0.1 horizontally of the position.
    public GameObject TakeParkedMonster(eRaceID race, int id, Vector3 position)
    {
        for (int i = 0; i < ParkedMonsters.Count; i++)
        {
            GameObject parked = ParkedMonsters[i];
            if (parked == null)
                continue;
            var actor = parked.GetComponent<ActorController>();
            if (actor == null || !IsMonster(parked) || actor.raceId != (int)race)
                continue;
            Vector3 d = parked.transform.position - position;
            d.y = 0f;
            if (d.sqrMagnitude >= 0.01f)
                continue;
            ParkedMonsters.RemoveAt(i);
            parked.SetActiveRecursively(true);
            actor.actorId = id;
            Characters[id] = parked.transform;
            return parked;
        }
        return null;
    }

    public static void SendMessageToMonsters(string method)
    {
        foreach (DictionaryEntry entry in Instance.Characters)
        {
            var character = entry.Value as Transform;
            if (character == null)
                continue;
            if (IsMonster(character.gameObject))
                character.SendMessage(method, SendMessageOptions.RequireReceiver);
        }
    }

    void OnRemoteCharacterEvent(Component sender)
    {
        var remote = sender != null ? sender.GetComponent<RemoteCharacterController>() : null;
        if (remote != null)
            RemoveCharacter(remote.actorId);
    }
}
