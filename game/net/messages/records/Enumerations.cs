// The closed value sets that records carry. Every member's wire value is its integer value;
// members whose meaning the game does not show are named after their number.
namespace qirn.Game
{
    // The packet header's message identifier; 27, 39 and 55 are not identifiers.
    public enum MessageId
    {
        MoveReq = 1,
        MoveNotify = 2,
        HitReq = 3,
        HitAns = 4,
        PlayerAction = 5,
        PositionSync = 6,
        TurnNotify = 7,
        TurnReq = 8,
        ChatMessage = 9,
        PlayerJoinNotify = 10,
        MobSpawnNotify = 11,
        ConnectionCheck = 12,
        MobChaseNotify = 13,
        MobAttackNotify = 14,
        DropListNotify = 15,
        RoomEnterAns = 16,
        Unused17 = 17,
        MobEventReq = 18,
        TargetNotify = 19,
        ActorNotify = 20,
        TextNotify = 21,
        ActorUpdateList = 22,
        ActorValueList = 23,
        PlayerLeaveNotify = 24,
        Unused25 = 25,
        Unused26 = 26,
        DropPickup = 28,
        RoomEnterReq = 29,
        RewardEventReq = 30,
        ItemCountNotify = 31,
        RoomListReq = 32,
        RoomListAns = 33,
        ProductBuyReq = 34,
        ProductBuyAns = 35,
        ProductListReq = 36,
        ProductListAns = 37,
        LevelUp = 38,
        RoomValueReq = 40,
        RoomBindReq = 41,
        RoomBindAns = 42,
        RoomEventReq = 43,
        PlayerReady = 44,
        StartSignal = 45,
        StartAns = 46,
        TeamSelectReq = 47,
        TeamSelectAns = 48,
        LeaveRoomReq = 49,
        PlayerEventReq = 50,
        PlayerFlag = 51,
        RecordSyncReq = 52,
        RecordSyncAns = 53,
        ActorActionNotify = 54,
        BattleStatus = 56,
        BattleScoreNotify = 57,
        BattleResult = 58,
        MatchEnded = 59,
        ActorSpawnListNotify = 60,
        ActorSpawnNotify = 61,
        BattleClockNotify = 62,
        DropPickupAns = 63,
        EnchantItemReq = 64,
        EnchantItemAns = 65,
        ComposeItemReq = 66,
        ComposeItemAns = 67,
        LoginReq = 68,
        LoginAns = 69,
        ReloginReq = 70,
        Unused71 = 71,
        Unused72 = 72,
        StageReset = 73,
        StageEnd = 74,
        RankRangeReq = 75,
        RankRangeAns = 76,
        ProfileReq = 77,
        ProfileAns = 78,
        SessionLoginReq = 79,
        SessionLoginAns = 80,
        RankListReq = 81,
        RankListAns = 82,
        SaveStateReportReq = 83,
        ItemDisposeReq = 84,
        Unused85 = 85,
        Unused86 = 86,
        Unused87 = 87,
        Unused88 = 88,
        BuyTowerKeyReq = 89,
        BuyTowerKeyAns = 90,
        CharacterReportReq = 91,
        GiftListAns = 92,
        OpRecvGiftReq = 93,
        OpRecvGiftAns = 94,
    }

    public enum Kind97
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3
    }

    public enum Kind99
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4,
        Value5 = 5,
        Value6 = 6,
        Value7 = 7,
        Value8 = 8,
    }

    // 0 is a record whose language was never set.
    public enum LanguageCode
    {
        None = 0,
        Korean = 1,
        English = 2,
        Japanese = 3,
        ChineseA = 4,
        ChineseB = 5
    }

    public enum RoomMode
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4
    }

    public enum Kind105
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3
    }

    public enum Kind106
    {
        Value0 = 0,
        Value1 = 1
    }

    public enum Kind108
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4
    }

    public enum Kind110
    {
        Value0 = 0,
        Value1 = 1
    }

    public enum Kind113
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2
    }

    // The kind of a pending record: which of its two details it carries.
    // A continue bought, a skill learned, or an account server's delivery taken into the save.
    public enum Kind120
    {
        Continue = 0,
        Skill = 1,
        Delivered = 2
    }

    public enum Kind125
    {
        Value0 = 0,
        Value1 = 1
    }

    public enum Kind126
    {
        Value0 = 0,
        Value1 = 1
    }

    public enum Kind134
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2
    }

    public enum Kind135
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3
    }

    public enum Kind139
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2
    }

    // A stage grade.
    public enum Kind151
    {
        Value0 = 0,
        Value1 = 1,
        Value2 = 2,
        Value3 = 3
    }
}

namespace qirn.Shop
{
    // The four result sets start at 1: a record still holding 0 in one of them cannot be written.
    public enum BuyResult
    {
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4,
        Value5 = 5,
        Value6 = 6,
        Value7 = 7,
        Value8 = 8,
        Value9 = 9,
        Value10 = 10,
    }

    public enum EnchantResult
    {
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4,
        Value5 = 5,
        Value6 = 6,
        Value7 = 7
    }

    public enum ComposeResult
    {
        Value1 = 1,
        Value2 = 2,
        Value3 = 3,
        Value4 = 4,
        Value5 = 5
    }

    public enum BuyTowerKeyResult
    {
        Value1 = 1,
        Value2 = 2,
        Value3 = 3
    }
}
