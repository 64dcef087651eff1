using System.Collections.Generic;

// What hangs under each saved character: inventory entries, learned skills, stage progress.
namespace qirn.Game
{
    public class ItemInfo
    {
        readonly List<ItemOption> options = new List<ItemOption>();

        public uint ItemType { get; set; }
        public bool Equipped { get; set; }
        public uint Count { get; set; }
        // Enchant level.
        public uint Field7 { get; set; }
        // The two stat values.
        public uint Field9 { get; set; }
        public uint Field11 { get; set; }
        public List<ItemOption> Options
        {
            get {
                return options;
            }
        }
        // The server's serial of the item; 0 for items made on the device.
        public ulong Serial { get; set; }
        // The entry's number within the save.
        public uint ItemNumber { get; set; }
    }

    public class SkillInfo
    {
        public uint SkillId { get; set; }
        public uint Level { get; set; }
        public bool Field3 { get; set; }
    }

    public partial class RXSaveData_v1
    {
        public class PerStageInfo
        {
            public uint StageId { get; set; }
            // Best grade in play mode 0 and in play mode 3.
            public Kind151 BestGrade { get; set; }
            public Kind151 BestGradeMode3 { get; set; }
        }
    }
}
