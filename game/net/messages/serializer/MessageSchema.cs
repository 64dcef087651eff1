using MessageSerialization;
using qirn.Game;
using qirn.Shop;

// The one table of the model: every key with its class or enumeration, and every record's fields
// with number, wire form and write condition. A new record is rows here and its class, no code;
// rows are grouped as the record classes are, a group per records file.
static class MessageSchema
{
    const Written Always = Written.Always;
    const Written NotDefault = Written.NotDefault;

    public static TypeEntry[] Build(int keyCount)
    {
        var s = new Schema(keyCount);
        Enumerations(s);
        PlayerRecords(s);
        RoomListRecords(s);
        SaveRecords(s);
        PendingRecords(s);
        StatRecords(s);
        return s.Seal();
    }

    // The closed value sets and the message without fields.
    static void Enumerations(Schema s)
    {
        s.Enum<MessageId>(0);
        s.Enum<Kind97>(97);
        s.Enum<Kind99>(99);
        s.Enum<LanguageCode>(100);
        s.Enum<RoomMode>(104);
        s.Enum<Kind105>(105);
        s.Enum<Kind106>(106);
        s.Enum<Kind108>(108);
        s.Enum<Kind110>(110);
        s.Enum<Kind113>(113);
        s.Enum<BuyResult>(117);
        s.Enum<Kind120>(120);
        s.Enum<EnchantResult>(123);
        s.Enum<ComposeResult>(124);
        s.Enum<Kind125>(125);
        s.Enum<Kind126>(126);
        s.Enum<BuyTowerKeyResult>(127);
        s.Enum<Kind134>(134);
        s.Enum<Kind135>(135);
        s.Enum<Kind139>(139);
        s.Enum<Kind151>(151);

        s.Message(3, () => new EmptyMessage());
    }

    // A player in a room or a match.
    static void PlayerRecords(Schema s)
    {
        s.Message(8, () => new UserInfo())
            .Field(1, Wire.UInt32, Always, m => m.UserNo, (m, v) => m.UserNo = v)
            .Text(2, m => m.Name, (m, v) => m.Name = v)
            .Field(3, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v)
            .Field(5, Wire.UInt64, Always, m => m.Exp, (m, v) => m.Exp = v)
            .Field(6, Wire.UInt32, Always, m => m.Field6, (m, v) => m.Field6 = v)
            .Text(7, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Enum<LanguageCode>(8, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v);

        s.Message(101, () => new Point())
            .Field(1, Wire.SInt32, Always, m => m.X, (m, v) => m.X = v)
            .Field(2, Wire.SInt32, Always, m => m.Z, (m, v) => m.Z = v);

        s.Message(103, () => new PlayerInfo())
            .Message(1, m => m.User, (m, v) => m.User = v)
            .Message(2, m => m.Actor, (m, v) => m.Actor = v)
            .Messages(3, (PlayerInfo m) => m.Items)
            .Messages(4, (PlayerInfo m) => m.Skills)
            .Field(5, Wire.Bool, NotDefault, m => m.TeamFlag, (m, v) => m.TeamFlag = v)
            .Field(6, Wire.Bool, NotDefault, m => m.Ready, (m, v) => m.Ready = v);

        s.Message(130, () => new ActorInfo())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.Field2, (m, v) => m.Field2 = v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Message(4, m => m.Move, (m, v) => m.Move = v);

        s.Message(140, () => new DropItemInfo())
            .Field(1, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(2, Wire.UInt32, Always, m => m.Count, (m, v) => m.Count = v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v)
            .Field(5, Wire.UInt32, Always, m => m.Field5, (m, v) => m.Field5 = v)
            .Messages(6, (DropItemInfo m) => m.Options);

        s.Message(141, () => new ItemDropEntry())
            .Field(1, Wire.Bool, Always, m => m.Equipped, (m, v) => m.Equipped = v)
            .Message(2, m => m.Item, (m, v) => m.Item = v)
            .Field(3, Wire.UInt64, NotDefault, m => m.Field3, (m, v) => m.Field3 = v);

        s.Message(142, () => new PlayerCounter())
            .Field(1, Wire.UInt32, Always, m => m.SkillId, (m, v) => m.SkillId = v)
            .Field(2, Wire.UInt32, Always, m => m.Value, (m, v) => m.Value = v);

        s.Message(149, () => new MoveInfo())
            .Message(1, m => m.Position, (m, v) => m.Position = v)
            .Message(2, m => m.Position2, (m, v) => m.Position2 = v)
            .Field(4, Wire.Float, Always, m => m.Angle, (m, v) => m.Angle = v);

        s.Message(150, () => new ItemOption())
            .Field(1, Wire.UInt32, Always, m => m.OptionName, (m, v) => m.OptionName = v)
            .Field(2, Wire.Int32, Always, m => m.Value, (m, v) => m.Value = v)
            .Field(3, Wire.Bool, Always, m => m.QuestPending, (m, v) => m.QuestPending = v)
            .Field(4, Wire.UInt32, Always, m => m.QuestId, (m, v) => m.QuestId = v)
            .Field(5, Wire.UInt32, Always, m => m.QuestProgress, (m, v) => m.QuestProgress = v);
    }

    // The room list and the per-player result numbers.
    static void RoomListRecords(Schema s)
    {
        s.Message(37, () => new RoomListReq())
            .Enum<RoomMode>(1, Always, m => (int)m.Mode, (m, v) => m.Mode = (RoomMode)v);

        s.Message(38, () => new RoomListAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Messages(2, (RoomListAns m) => m.Rooms)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v);

        s.Message(107, () => new ResultEntry())
            .Field(1, Wire.UInt32, Always, m => m.EntryId, (m, v) => m.EntryId = v)
            .Field(2, Wire.UInt32, Always, m => m.ValueA, (m, v) => m.ValueA = v)
            .Field(3, Wire.UInt32, Always, m => m.ValueB, (m, v) => m.ValueB = v);

        s.Message(114, () => new RoomInfo())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.Field2, (m, v) => m.Field2 = v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v)
            .Text(5, m => m.Text, (m, v) => m.Text = v)
            .Enum<RoomMode>(6, Always, m => (int)m.Mode, (m, v) => m.Mode = (RoomMode)v)
            .Enum<Kind106>(7, Always, m => (int)m.Flag, (m, v) => m.Flag = (Kind106)v);
    }

    // The save record, its characters and what hangs under them.
    static void SaveRecords(Schema s)
    {
        s.Message(43, () => new RXSaveData_v1())
            .Field(2, Wire.UInt32, Always, m => m.Field2, (m, v) => m.Field2 = v)
            .Field(4, Wire.UInt32, Always, m => m.Currency, (m, v) => m.Currency = v)
            .Field(6, Wire.UInt32, Always, m => m.SecondCurrency, (m, v) => m.SecondCurrency = v)
            .Messages(7, (RXSaveData_v1 m) => m.Characters)
            .Field(9, Wire.UInt32, Always, m => m.NextCharacterNumber, (m, v) => m.NextCharacterNumber = v)
            .Messages(10, (RXSaveData_v1 m) => m.PendingRecords)
            .Field(11, Wire.UInt32, Always, m => m.NextRecordNumber, (m, v) => m.NextRecordNumber = v)
            .Field(12, Wire.UInt32, Always, m => m.NextItemNumber, (m, v) => m.NextItemNumber = v)
            .Field(13, Wire.UInt32, Always, m => m.LastDayOfYear, (m, v) => m.LastDayOfYear = v)
            .Field(14, Wire.UInt32, Always, m => m.ThirdCurrency, (m, v) => m.ThirdCurrency = v)
            .Field(15, Wire.Bool, Always, m => m.LinkOpened, (m, v) => m.LinkOpened = v);

        s.Message(115, () => new CharacterSave())
            .Field(2, Wire.UInt32, Always, m => m.BestRecordA, (m, v) => m.BestRecordA = v)
            .Field(4, Wire.UInt32, Always, m => m.BestRecordB, (m, v) => m.BestRecordB = v)
            .Field(6, Wire.UInt32, Always, m => m.Field6, (m, v) => m.Field6 = v)
            .Field(8, Wire.UInt32, Always, m => m.Field8, (m, v) => m.Field8 = v)
            .Text(10, m => m.Name, (m, v) => m.Name = v)
            .Field(12, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v)
            .Field(14, Wire.UInt32, Always, m => m.Exp, (m, v) => m.Exp = v)
            .Messages(16, (CharacterSave m) => m.Items)
            .Field(17, Wire.UInt32, Always, m => m.Kind, (m, v) => m.Kind = v)
            .Field(18, Wire.UInt32, Always, m => m.Slot, (m, v) => m.Slot = v)
            .Messages(19, (CharacterSave m) => m.Skills)
            .Field(20, Wire.UInt32, Always, m => m.OpenStage, (m, v) => m.OpenStage = v)
            .Field(21, Wire.Bool, Always, m => m.ShopNotice, (m, v) => m.ShopNotice = v)
            .Field(22, Wire.Bool, Always, m => m.SkillNotice, (m, v) => m.SkillNotice = v)
            .Field(23, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Messages(24, (CharacterSave m) => m.Stages)
            .List(25, Wire.UInt32, m => m.NewItems)
            .Field(26, Wire.UInt32, Always, m => m.InventorySize, (m, v) => m.InventorySize = v)
            .List(27, Wire.UInt32, m => m.NewSkills)
            .Field(28, Wire.UInt32, Always, m => m.TowerKeys, (m, v) => m.TowerKeys = v)
            .Message(29, m => m.Stats, (m, v) => m.Stats = v);

        s.Message(143, () => new ItemInfo())
            .Field(2, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(3, Wire.Bool, Always, m => m.Equipped, (m, v) => m.Equipped = v)
            .Field(5, Wire.UInt32, Always, m => m.Count, (m, v) => m.Count = v)
            .Field(7, Wire.UInt32, Always, m => m.Field7, (m, v) => m.Field7 = v)
            .Field(9, Wire.UInt32, Always, m => m.Field9, (m, v) => m.Field9 = v)
            .Field(11, Wire.UInt32, Always, m => m.Field11, (m, v) => m.Field11 = v)
            .Messages(12, (ItemInfo m) => m.Options)
            .Field(13, Wire.UInt64, Always, m => m.Serial, (m, v) => m.Serial = v)
            .Field(14, Wire.UInt32, Always, m => m.ItemNumber, (m, v) => m.ItemNumber = v);

        s.Message(144, () => new SkillInfo())
            .Field(1, Wire.UInt32, Always, m => m.SkillId, (m, v) => m.SkillId = v)
            .Field(2, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v)
            .Field(3, Wire.Bool, Always, m => m.Field3, (m, v) => m.Field3 = v);

        s.Message(145, () => new RXSaveData_v1.PerStageInfo())
            .Field(1, Wire.UInt32, Always, m => m.StageId, (m, v) => m.StageId = v)
            .Enum<Kind151>(2, Always, m => (int)m.BestGrade, (m, v) => m.BestGrade = (Kind151)v)
            .Enum<Kind151>(3, Always, m => (int)m.BestGradeMode3, (m, v) => m.BestGradeMode3 = (Kind151)v);
    }

    // Events kept in the save until the account server acknowledges them.
    static void PendingRecords(Schema s)
    {
        s.Message(49, () => new PendingRecord())
            .Text(1, m => m.Time, (m, v) => m.Time = v)
            .Enum<Kind120>(2, Always, m => (int)m.Kind, (m, v) => m.Kind = (Kind120)v)
            .Field(3, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Field(4, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(5, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v)
            .Field(6, Wire.UInt32, Always, m => m.Sequence, (m, v) => m.Sequence = v)
            .Message(7, m => m.ContinueDetail, (m, v) => m.ContinueDetail = v)
            .Message(8, m => m.SkillDetail, (m, v) => m.SkillDetail = v);

        s.Message(121, () => new ContinueRecordInfo())
            .Field(1, Wire.UInt32, Always, m => m.StageNumber, (m, v) => m.StageNumber = v)
            .Field(2, Wire.UInt32, Always, m => m.PlayMode, (m, v) => m.PlayMode = v);

        s.Message(122, () => new SkillRecordInfo())
            .Field(1, Wire.UInt32, Always, m => m.SkillId, (m, v) => m.SkillId = v)
            .Field(2, Wire.UInt32, Always, m => m.SkillLevel, (m, v) => m.SkillLevel = v)
            .Field(3, Wire.Bool, Always, m => m.PaidWithSecondCurrency, (m, v) => m.PaidWithSecondCurrency = v);
    }

    // A character's activity counters.
    static void StatRecords(Schema s)
    {
        s.Message(146, () => new StatInfo())
            .Field(1, Wire.UInt32, Always, m => m.PlayStartCount, (m, v) => m.PlayStartCount = v)
            .Field(2, Wire.UInt32, Always, m => m.ModePlayStartCount, (m, v) => m.ModePlayStartCount = v)
            .Field(3, Wire.UInt32, Always, m => m.TowerEntryCount, (m, v) => m.TowerEntryCount = v)
            .Field(4, Wire.UInt32, Always, m => m.RoomGameStartCount, (m, v) => m.RoomGameStartCount = v)
            .Field(5, Wire.UInt32, Always, m => m.BattleWinCount, (m, v) => m.BattleWinCount = v)
            .Field(6, Wire.UInt32, Always, m => m.BattleLossCount, (m, v) => m.BattleLossCount = v)
            .Field(7, Wire.UInt32, Always, m => m.ShopSpendCategory7, (m, v) => m.ShopSpendCategory7 = v)
            .Field(8, Wire.UInt32, Always, m => m.ShopSpendCategory8, (m, v) => m.ShopSpendCategory8 = v)
            .Field(9, Wire.UInt32, Always, m => m.SkillSpend, (m, v) => m.SkillSpend = v)
            .Field(10, Wire.UInt32, Always, m => m.EnchantSpend, (m, v) => m.EnchantSpend = v)
            .Field(11, Wire.UInt32, Always, m => m.ShopSpendOther, (m, v) => m.ShopSpendOther = v)
            .Field(12, Wire.UInt32, Always, m => m.ShopSpendCategory9, (m, v) => m.ShopSpendCategory9 = v)
            .Field(13, Wire.UInt32, Always, m => m.ComposeSpend, (m, v) => m.ComposeSpend = v);
    }
}
