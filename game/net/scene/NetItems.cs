using qirn.Game;
using VarurIzorov;

// The item manager's dropped items and the local player's hands for them.
public interface INetItems
{
    void SpawnGroundDrop(uint dropNumber, DropItemInfo item, bool flag, Vector3 position);
    // The listed drop of that number taken off the list, or null when none is listed.
    object TakeGroundDrop(uint dropNumber);
    // The drop disappears because another player took it.
    void Collect(object drop);
    void PickUp(object drop, ulong serial);
    void UpdateQuickItem(uint itemType, uint count, bool refill);
    void ResetItems();
}
