using qirn.Game;
using VarurIzorov;

// The item manager and the local player's hands as the network manager's drop handlers reach
// them. A drop that was collected already (an echoed answer) is not picked up again.
public class NetItemsLink : INetItems
{
    const float Radius = 2.0f;
    const float Angle = 60.0f;

    public void SpawnGroundDrop(uint dropNumber, DropItemInfo item, bool track, Vector3 position)
    {
        ItemManager.Instance.SpawnServerDrop((int)dropNumber, item, track, position, Radius, Quaternion.identity,
                                             Angle);
    }

    public object TakeGroundDrop(uint dropNumber) { return ItemManager.Instance.TakeTracked((int)dropNumber); }

    public void Collect(object drop)
    {
        var item = drop as DroppedItem;
        if (item != null)
            item.TakenElsewhere();
    }

    public void PickUp(object drop, ulong serial)
    {
        var item = drop as DroppedItem;
        IDropCollector player = DataLinks.Drops == null ? null : DataLinks.Drops.LocalPlayer;
        if (item == null || item.IsCollected)
            return;
        if (player == null)
        {
            GameLog.LogWarning("A pick-up answer without a local character");
            return;
        }
        player.PickUp(item, serial);
    }

    public void UpdateQuickItem(uint itemType, uint count, bool refill)
    {
        IDropCollector player = DataLinks.Drops == null ? null : DataLinks.Drops.LocalPlayer;
        if (player != null)
            player.ShowItemCount(itemType, count, refill);
    }

    public void ResetItems() { ItemManager.Instance.ReleaseAllTracked(); }
}
