using qirn.Game;

// Enchanting and composing items on the server, and items leaving the inventory.
namespace qirn.Shop
{
    public class EnchantItemReq
    {
        public string DeviceId { get; set; }
        // -1 while nothing is selected travels as 4294967295.
        public uint SelectedIndex { get; set; }
        public uint ItemType { get; set; }
        public uint EnchantLevel { get; set; }
        public ulong ItemSerial { get; set; }
        public uint CharacterNumber { get; set; }
        public string CharacterName { get; set; }
        public uint CharacterKind { get; set; }
        public string RequestTime { get; set; }
        public bool Field10 { get; set; }
        public uint ItemStat1 { get; set; }
        public uint ItemStat2 { get; set; }
    }

    public class EnchantItemAns
    {
        public uint Field1 { get; set; }
        public uint ItemType { get; set; }
        public uint EnchantLevel { get; set; }
        public EnchantResult Result { get; set; }
        public uint ItemStat1 { get; set; }
        public uint ItemStat2 { get; set; }
        public bool PaidWithSecondCurrency { get; set; }
        public ulong ItemSerial { get; set; }
    }

    public class ComposeItemReq
    {
        public string DeviceId { get; set; }
        public uint SelectedIndex { get; set; }
        public uint ItemType { get; set; }
        public uint CharacterNumber { get; set; }
        public bool Field5 { get; set; }
    }

    public class ComposeItemAns
    {
        public uint Field1 { get; set; }
        public uint ItemType { get; set; }
        public ComposeResult Result { get; set; }
        public bool PaidWithSecondCurrency { get; set; }
    }

    public class ItemDisposeReq
    {
        public string DeviceId { get; set; }
        public ulong ItemSerial { get; set; }
        // 0 sold, 1 removed without a sale.
        public Kind126 Discarded { get; set; }
    }
}
