using System.Collections.Generic;
using VarurIzorov;

// An activated object that drops its table's items and the scene's common drops when it opens.
// Where the stage bars equipment (play mode 3) its equipment candidates never win.
public class TreasureChest : ActivatedObject
{
    const int NoEquipmentMode = 3;

    public List<ItemDropGroup> dropTable = new List<ItemDropGroup>();

    public override void InitActor()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
        {
            enabled = false;
            return;
        }
        base.InitActor();
        if (data.PlayMode != NoEquipmentMode)
            return;
        foreach (ItemDropGroup group in dropTable)
            foreach (ItemDropContext candidate in group != null && group.Entries != null ? group.Entries
                                                                                         : new ItemDropContext[0])
            {
                TolvarItemDef.ItemData item = candidate != null ? ItemDataTable.GetItemData(candidate.DropType) : null;
                if (item != null && item.IsEquipment())
                    candidate.Weight = 0;
            }
    }

    public override bool Activate(Transform other)
    {
        if (!base.Activate(other))
            return false;
        IMobDrops drops = MobScene.Drops;
        if (drops == null)
            return true;
        if (dropTable.Count > 0)
            drops.DropItems(dropTable.ToArray(), transform.position, 3.2f, transform.rotation, 30f);
        object[] common = drops.StageDrops;
        if (common != null && common.Length > 0)
            drops.DropItems(common, transform.position, 3.2f, transform.rotation, 30f);
        return true;
    }
}
