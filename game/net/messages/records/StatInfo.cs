namespace qirn.Game
{
    // A character's activity counters since the last report.
    public class StatInfo
    {
        public uint PlayStartCount { get; set; }
        public uint ModePlayStartCount { get; set; }
        public uint TowerEntryCount { get; set; }
        public uint RoomGameStartCount { get; set; }
        public uint BattleWinCount { get; set; }
        public uint BattleLossCount { get; set; }
        public uint ShopSpendCategory7 { get; set; }
        public uint ShopSpendCategory8 { get; set; }
        public uint SkillSpend { get; set; }
        public uint EnchantSpend { get; set; }
        public uint ShopSpendOther { get; set; }
        public uint ShopSpendCategory9 { get; set; }
        public uint ComposeSpend { get; set; }
    }
}
