using System.Collections.Generic;

// The daily report of the player's characters.
namespace qirn.Game
{
    public class CharacterReportReq
    {
        readonly List<CharacterReport> characters = new List<CharacterReport>();

        public uint Currency { get; set; }
        public uint SecondCurrency { get; set; }
        public uint ThirdCurrency { get; set; }
        public List<CharacterReport> Characters
        {
            get {
                return characters;
            }
        }
    }

    public class CharacterReport
    {
        readonly List<EquippedItemReport> equippedItems = new List<EquippedItemReport>();

        public uint Level { get; set; }
        public uint Kind { get; set; }
        public uint Field3 { get; set; }
        public uint Field4 { get; set; }
        public uint InventoryCapacity { get; set; }
        public List<EquippedItemReport> EquippedItems
        {
            get {
                return equippedItems;
            }
        }
        public StatInfo Stats { get; set; }
    }

    public class EquippedItemReport
    {
        public uint ItemType { get; set; }
        public uint EnchantLevel { get; set; }
        public uint Power { get; set; }
    }
}
