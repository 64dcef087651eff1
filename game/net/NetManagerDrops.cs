using System.IO;
using qirn.Game;
using VarurIzorov;

// Items on the ground: the drop lists, another player's pick-up, the answer to the local player's
// own, the count of an own consumable, and the stage's named triggers.
public partial class NetManager
{
    const float DropSpread = 2.0f;
    const float DropAngleSpread = 60.0f;

    void OnDropList(MemoryStream payload)
    {
        INetCharacters characters = NetScene.Characters;
        if (characters == null || !characters.LocalStarted)
        {
            GameLog.Log("Drop list before the local character started: dropped");
            return;
        }
        DropListNotify notice = Deserialize<DropListNotify>(payload);
        INetItems items = NetScene.Items;
        if (items == null)
            return;
        foreach (GroundDrop drop in notice.Drops)
            if ((drop.OwnerId == 0 || drop.OwnerId == characters.LocalId) && drop.Item != null)
            {
                items.SpawnGroundDrop(drop.DropNo, drop.Item, drop.Field5, ToWorldPosition(drop.Pos));
                GameLog.Log(string.Format("Server drop {0} of item {1} laid", drop.DropNo, drop.Item.ItemType));
            }
    }

    void OnDropPickup(MemoryStream payload)
    {
        DropPickup pickup = Deserialize<DropPickup>(payload);
        // The own pick-up is confirmed by its answer: the drop must stay listed for it.
        if (pickup.PlayerNo == LocalId)
        {
            GameLog.LogError(
                string.Format("Own pick-up of drop {0} (item {1}) relayed back", pickup.DropNo, pickup.ItemType));
            return;
        }
        INetItems items = NetScene.Items;
        object drop = items == null ? null : items.TakeGroundDrop(pickup.DropNo);
        if (drop == null)
        {
            GameLog.LogWarning(string.Format("Pick-up of unknown drop {0} (item {1})", pickup.DropNo, pickup.ItemType));
            return;
        }
        items.Collect(drop);
        GameLog.Log(string.Format("Server drop {0} of item {1} taken by actor {2}", pickup.DropNo, pickup.ItemType,
                                  pickup.PlayerNo));
        ApplyPickupEffect(pickup.PlayerNo, pickup.ItemType);
    }

    void OnDropPickupAnswer(MemoryStream payload)
    {
        DropPickupAns answer = Deserialize<DropPickupAns>(payload);
        // Another member may have taken it first, or the server holds this one out of its reach:
        // an ordinary turn of a room's battle, told but no fault.
        if (!answer.Success)
        {
            GameLog.LogWarning(string.Format("Pick-up of drop {0} (item {1}) refused", answer.DropNo, answer.ItemType));
            return;
        }
        if (answer.PlayerNo != LocalId)
        {
            GameLog.LogError(string.Format("Pick-up answer of drop {0} (item {1}) for another player", answer.DropNo,
                                           answer.ItemType));
            return;
        }
        INetItems items = NetScene.Items;
        object drop = items == null ? null : items.TakeGroundDrop(answer.DropNo);
        if (drop == null)
        {
            GameLog.LogWarning(
                string.Format("Pick-up answer for unknown drop {0} (item {1})", answer.DropNo, answer.ItemType));
            return;
        }
        items.PickUp(drop, answer.ItemSerial);
        ApplyPickupEffect(answer.PlayerNo, answer.ItemType);
    }

    static void ApplyPickupEffect(uint actorId, uint itemType)
    {
        TolvarItemDef.ItemData item = ItemDataTable.GetItemData((TolvarItemDef.ItemType)itemType);
        INetCharacters characters = NetScene.Characters;
        if (item == null || !item.Usable || characters == null || !characters.Exists(actorId) ||
            NetScene.Actors == null)
            return;
        if (NetScene.Actors.HasController(actorId))
            NetScene.Actors.ApplyItemEffect(actorId, item, 0.0f);
        IBattlePanel battle = NetScene.Battle;
        if (battle != null && PlayMode() == TeamBattleMode)
            battle.AddPickupLine(actorId, item);
    }

    void OnItemCountNotify(MemoryStream payload)
    {
        ItemCountNotify notice = Deserialize<ItemCountNotify>(payload);
        if (notice.ActorId != LocalId)
        {
            GameLog.LogError(string.Format("Item count for actor {0}, not the local player", notice.ActorId));
            return;
        }
        if (GameState.GetCurrentCharacter() == null)
            return;
        ItemInfo item = GameState.FindItem(notice.ItemType);
        if (item == null)
            return;
        item.Count = notice.Count;
        GameState.MarkDirty();
        GameLog.Log(string.Format("Item {0} counts {1} by the server", item.ItemType, item.Count));
        INetItems items = NetScene.Items;
        if (items != null)
            items.UpdateQuickItem(item.ItemType, item.Count, true);
    }

    void OnSceneTrigger(MemoryStream payload)
    {
        TextNotify notice = Deserialize<TextNotify>(payload);
        INetScreens screens = NetScene.Screens;
        if (screens == null || !screens.HasStage)
        {
            GameLog.LogError(string.Format("Stage trigger {0} outside a stage", notice.ObjectName));
            return;
        }
        if (!screens.FireStageTrigger(notice.ObjectName))
            GameLog.LogError(string.Format("No stage object {0}", notice.ObjectName));
        else
            GameLog.Log(string.Format("Stage trigger {0} activated by the server", notice.ObjectName));
    }
}
