using System.Collections.Generic;
using VarurIzorov;

// The battle's item world, one per stage scene: monsters, chests and breakable objects drop their
// entries (item drop groups) through the item manager, adding the stage's common drops; the items
// on the ground find the local player, the network, the sounds and the ground through it. It is
// the scene's drops while it is enabled.
public class BattleDrops : MonoBehaviour, IMobDrops, IDropWorld
{
    const string NoUseMessageWarning = "The server has no message to use a picked-up item; it stays unused";

    public ItemDropGroup[] commonDrops = new ItemDropGroup[0];
    public float goldFactor = 1.0f;
    PlayerDropCollector collector;

    void OnEnable()
    {
        MobScene.Drops = this;
        DataLinks.Drops = this;
    }

    void OnDisable()
    {
        if ((object)MobScene.Drops == (object)this)
            MobScene.Drops = null;
        if ((object)DataLinks.Drops == (object)this)
            DataLinks.Drops = null;
    }

    // Entries that are not drop groups are left out; the rest roll as one call, so their items
    // spread round the centre one after another.
    public void DropItems(object[] drops, Vector3 centre, float radius, Quaternion rotation, float spread)
    {
        if (drops == null || drops.Length == 0)
            return;
        var groups = new List<ItemDropGroup>(drops.Length);
        foreach (object entry in drops)
        {
            var group = entry as ItemDropGroup;
            if (group != null)
                groups.Add(group);
        }
        ItemManager.Instance.DropItems(groups.ToArray(), centre, radius, rotation, spread);
    }

    public object[] StageDrops
    {
        get {
            return commonDrops;
        }
    }

    public IDropCollector LocalPlayer
    {
        get {
            CharacterRegistry registry = CharacterRegistry.Instance;
            Transform local = registry != null ? registry.GetLocalCharacter() : null;
            var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
            if (player == null)
                return null;
            if (collector == null || collector.Player != player)
                collector = new PlayerDropCollector(player);
            return collector;
        }
    }

    public bool Offline
    {
        get {
            NetManager net = NetManager.Instance;
            return net == null || net.LocalPlay;
        }
    }

    public void SendPickUp(int dropId, uint itemType)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendTimedEvent((uint)dropId, itemType);
    }

    public void SendUseItem(int category, uint itemType) { GameLog.LogWarning(NoUseMessageWarning); }

    public void PlayClip(AudioClip clip, Vector3 position, float volume, float pitch)
    {
        SoundObjectManager sounds = SoundObjectManager.Instance;
        if (sounds != null)
            sounds.PlayClip(clip, position, volume, pitch);
    }

    public int GroundLayers
    {
        get {
            return ActorController.GroundMask;
        }
    }

    public float StageGoldFactor
    {
        get {
            return goldFactor;
        }
    }

    public IDropPool GetPool(TolvarItemDef.ItemType type)
    {
        IItemModelPools pools = ActorScene.ItemPools;
        return pools == null ? null : pools.ItemPool(type);
    }

    public bool ShowArmour(Transform collector, TolvarItemDef.ItemData item)
    {
        var view = collector != null ? collector.GetComponent<EquipmentView>() : null;
        return view != null && view.AttachArmor(item);
    }
}
