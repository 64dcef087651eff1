using System.Collections.Generic;

// The player's whole state on the device, the root of the save file, and its characters.
namespace qirn.Game
{
    public partial class RXSaveData_v1
    {
        readonly List<CharacterSave> characters = new List<CharacterSave>();
        readonly List<PendingRecord> pendingRecords = new List<PendingRecord>();

        public uint Field2 { get; set; }
        public uint Currency { get; set; }
        public uint SecondCurrency { get; set; }
        // In creation order, at most one per slot.
        public List<CharacterSave> Characters
        {
            get {
                return characters;
            }
        }
        public uint NextCharacterNumber { get; set; }
        // Not yet acknowledged by the server, oldest first.
        public List<PendingRecord> PendingRecords
        {
            get {
                return pendingRecords;
            }
        }
        public uint NextRecordNumber { get; set; }
        public uint NextItemNumber { get; set; }
        public uint LastDayOfYear { get; set; }
        public uint ThirdCurrency { get; set; }
        public bool LinkOpened { get; set; }
        // The user key the settings hold, kept here too: settings lost or damaged, the key the
        // servers bound this device to comes back from the save.
        public string UserKey { get; set; }
    }

    public class CharacterSave
    {
        readonly List<ItemInfo> items = new List<ItemInfo>();
        readonly List<SkillInfo> skills = new List<SkillInfo>();
        readonly List<RXSaveData_v1.PerStageInfo> stages = new List<RXSaveData_v1.PerStageInfo>();
        readonly List<uint> newItems = new List<uint>();
        readonly List<uint> newSkills = new List<uint>();

        public uint BestRecordA { get; set; }
        public uint BestRecordB { get; set; }
        public uint Field6 { get; set; }
        public uint Field8 { get; set; }
        public string Name { get; set; }
        public uint Level { get; set; }
        public uint Exp { get; set; }
        // The inventory, in the order entries were added.
        public List<ItemInfo> Items
        {
            get {
                return items;
            }
        }
        // The race of the character.
        public uint Kind { get; set; }
        // 1 to 3: the key by which the game finds a character.
        public uint Slot { get; set; }
        public List<SkillInfo> Skills
        {
            get {
                return skills;
            }
        }
        public uint OpenStage { get; set; }
        public bool ShopNotice { get; set; }
        public bool SkillNotice { get; set; }
        public uint CharacterNumber { get; set; }
        public List<RXSaveData_v1.PerStageInfo> Stages
        {
            get {
                return stages;
            }
        }
        // Item numbers of inventory entries marked new.
        public List<uint> NewItems
        {
            get {
                return newItems;
            }
        }
        public uint InventorySize { get; set; }
        // Skill ids marked new.
        public List<uint> NewSkills
        {
            get {
                return newSkills;
            }
        }
        public uint TowerKeys { get; set; }
        public StatInfo Stats { get; set; }
    }
}
