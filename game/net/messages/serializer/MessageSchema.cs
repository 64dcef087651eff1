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
        RoomRecords(s);
        LobbyRecords(s);
        MatchStartRecords(s);
        BattleRecords(s);
        MovementRecords(s);
        MobSpawnRecords(s);
        HitRecords(s);
        ActorEventRecords(s);
        TurnRecords(s);
        DropRecords(s);
        RankRecords(s);
        SingleValueRecords(s);
        LoginRecords(s);
        SessionRecords(s);
        GiftRecords(s);
        ShopRecords(s);
        ItemChangeRecords(s);
        CharacterReportRecords(s);
        ChatRecords(s);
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

    // Events kept in the save until the account server acknowledges them, and their upload.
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

        s.Message(50, () => new RecordSyncReq())
            .Messages(1, (RecordSyncReq m) => m.Records)
            .Field(2, Wire.UInt32, Always, m => m.SecondCurrency, (m, v) => m.SecondCurrency = v)
            .Text(3, m => m.DeviceId, (m, v) => m.DeviceId = v);

        s.Message(51, () => new RecordSyncAns())
            .Text(1, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.AckedSequence, (m, v) => m.AckedSequence = v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v);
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

    // Entering and leaving a multiplayer room, and the notices that keep its member list current.
    static void RoomRecords(Schema s)
    {
        s.Message(16, () => new RoomEnterReq())
            .Field(1, Wire.UInt32, Always, m => m.ConnectionNo, (m, v) => m.ConnectionNo = v)
            .Field(2, Wire.UInt32, NotDefault, m => m.RoomNo, (m, v) => m.RoomNo = v)
            .Message(3, m => m.Player, (m, v) => m.Player = v)
            .Enum<RoomMode>(4, NotDefault, m => (int)m.Mode, (m, v) => m.Mode = (RoomMode)v)
            .Field(5, Wire.UInt32, NotDefault, m => m.StageNo, (m, v) => m.StageNo = v)
            .Field(6, Wire.UInt32, NotDefault, m => m.Field6, (m, v) => m.Field6 = v)
            .Field(7, Wire.UInt32, NotDefault, m => m.Field7, (m, v) => m.Field7 = v)
            .Field(8, Wire.UInt32, NotDefault, m => m.Field8, (m, v) => m.Field8 = v)
            .Field(9, Wire.Bool, Always, m => m.QuickEntry, (m, v) => m.QuickEntry = v)
            .Field(10, Wire.UInt32, NotDefault, m => m.Field10, (m, v) => m.Field10 = v)
            .Field(11, Wire.UInt32, NotDefault, m => m.Field11, (m, v) => m.Field11 = v);

        s.Message(17, () => new RoomEnterAns())
            .Enum<Kind105>(1, Always, m => (int)m.Result, (m, v) => m.Result = (Kind105)v)
            .Field(2, Wire.UInt32, Always, m => m.RoomNo, (m, v) => m.RoomNo = v)
            .Messages(3, (RoomEnterAns m) => m.Players)
            .Field(4, Wire.UInt32, NotDefault, m => m.HostId, (m, v) => m.HostId = v)
            .Field(5, Wire.UInt32, NotDefault, m => m.DatagramPort, (m, v) => m.DatagramPort = v)
            .Enum<Kind106>(6, NotDefault, m => (int)m.HostFlag, (m, v) => m.HostFlag = (Kind106)v)
            .Enum<RoomMode>(7, NotDefault, m => (int)m.Mode, (m, v) => m.Mode = (RoomMode)v)
            .Field(8, Wire.Bool, Always, m => m.NoRoom, (m, v) => m.NoRoom = v)
            .Messages(9, (RoomEnterAns m) => m.TeamEntries);

        s.Message(18, () => new PlayerJoinNotify())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Message(2, m => m.Player, (m, v) => m.Player = v)
            .Message(10, m => m.TeamEntry, (m, v) => m.TeamEntry = v);

        s.Message(11, () => new LeaveRoomReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v);

        s.Message(12, () => new PlayerLeaveNotify())
            .Field(1, Wire.UInt32, Always, m => m.ConnectionNo, (m, v) => m.ConnectionNo = v)
            .Field(2, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(3, Wire.UInt32, Always, m => m.HostId, (m, v) => m.HostId = v);
    }

    // The lobby of a room before the match: ready flags, the start, team choice.
    static void LobbyRecords(Schema s)
    {
        s.Message(75, () => new PlayerReady())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Ready, (m, v) => m.Ready = v);

        s.Message(76, () => new StartSignal())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Start, (m, v) => m.Start = v);

        s.Message(77, () => new StartAns())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Accepted, (m, v) => m.Accepted = v);

        s.Message(78, () => new TeamSelectReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Team, (m, v) => m.Team = v);

        s.Message(79, () => new TeamSelectAns())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Team, (m, v) => m.Team = v)
            .Field(3, Wire.Bool, Always, m => m.Applied, (m, v) => m.Applied = v);

        s.Message(80, () => new PlayerEventReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v);
    }

    // The actors of a starting match, the item effects already running, and a respawn.
    static void MatchStartRecords(Schema s)
    {
        s.Message(81, () => new ActorSpawnListNotify())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Messages(2, (ActorSpawnListNotify m) => m.Actors)
            .Messages(3, (ActorSpawnListNotify m) => m.Effects);

        s.Message(131, () => new ActiveItemEffect())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(3, Wire.Float, Always, m => m.Elapsed, (m, v) => m.Elapsed = v);

        s.Message(82, () => new ActorSpawnNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.Actor, (m, v) => m.Actor = v);
    }

    // A team battle: its status, score updates, clock and result.
    static void BattleRecords(Schema s)
    {
        s.Message(84, () => new BattleStatus())
            .Field(1, Wire.Float, Always, m => m.TimeLeft, (m, v) => m.TimeLeft = v)
            .Message(2, m => m.FirstTeam, (m, v) => m.FirstTeam = v)
            .Message(3, m => m.SecondTeam, (m, v) => m.SecondTeam = v)
            .Field(4, Wire.UInt32, Always, m => m.StatusNumber, (m, v) => m.StatusNumber = v)
            .Field(5, Wire.Bool, Always, m => m.Field5, (m, v) => m.Field5 = v);

        s.Message(132, () => new BattleTeam())
            .Field(1, Wire.UInt32, Always, m => m.Score, (m, v) => m.Score = v)
            .Messages(2, (BattleTeam m) => m.Members);

        s.Message(133, () => new BattleMemberScore())
            .Field(1, Wire.UInt32, Always, m => m.Count1, (m, v) => m.Count1 = v)
            .Field(2, Wire.UInt32, Always, m => m.Count2, (m, v) => m.Count2 = v)
            .Field(3, Wire.UInt32, Always, m => m.Count3, (m, v) => m.Count3 = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v)
            .Field(5, Wire.UInt32, Always, m => m.Field5, (m, v) => m.Field5 = v)
            .Field(6, Wire.UInt32, Always, m => m.Streak, (m, v) => m.Streak = v)
            .Field(7, Wire.UInt32, Always, m => m.RevengeId, (m, v) => m.RevengeId = v)
            .Field(8, Wire.UInt32, Always, m => m.Points, (m, v) => m.Points = v)
            .Field(9, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v);

        s.Message(85, () => new BattleScoreNotify())
            .Field(1, Wire.Float, Always, m => m.TimeLeft, (m, v) => m.TimeLeft = v)
            .Field(2, Wire.UInt32, Always, m => m.FirstTeamScore, (m, v) => m.FirstTeamScore = v)
            .Field(3, Wire.UInt32, Always, m => m.SecondTeamScore, (m, v) => m.SecondTeamScore = v)
            .Field(4, Wire.Bool, Always, m => m.KillerInFirstTeam, (m, v) => m.KillerInFirstTeam = v)
            .Message(5, m => m.Killer, (m, v) => m.Killer = v)
            .Message(6, m => m.Victim, (m, v) => m.Victim = v)
            .Messages(7, (BattleScoreNotify m) => m.Assists);

        s.Message(88, () => new BattleClockNotify())
            .Field(1, Wire.Float, Always, m => m.TimeLeft, (m, v) => m.TimeLeft = v);

        s.Message(86, () => new BattleResult())
            .Enum<Kind134>(1, Always, m => (int)m.EndKind, (m, v) => m.EndKind = (Kind134)v)
            .Enum<Kind135>(2, Always, m => (int)m.Outcome, (m, v) => m.Outcome = (Kind135)v)
            .Field(3, Wire.UInt32, Always, m => m.FirstTeamReward, (m, v) => m.FirstTeamReward = v)
            .Field(4, Wire.UInt32, Always, m => m.SecondTeamReward, (m, v) => m.SecondTeamReward = v)
            .Messages(5, (BattleResult m) => m.Entries);

        s.Message(87, () => new Kind106Record())
            .Enum<Kind106>(1, Always, m => (int)m.Value, (m, v) => m.Value = (Kind106)v);

        s.Message(89, () => new SingleFloat())
            .Field(1, Wire.Float, Always, m => m.Value, (m, v) => m.Value = v);

        s.Message(90, () => new SingleFloat2())
            .Field(1, Wire.Float, Always, m => m.Value, (m, v) => m.Value = v);
    }

    // Moves, positions and actions of the characters in a room.
    static void MovementRecords(Schema s)
    {
        s.Message(9, () => new MoveReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.From, (m, v) => m.From = v)
            .Message(3, m => m.To, (m, v) => m.To = v);

        s.Message(10, () => new MoveNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.To, (m, v) => m.To = v);

        s.Message(19, () => new PlayerAction())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.From, (m, v) => m.From = v)
            .Field(3, Wire.Float, Always, m => m.Heading, (m, v) => m.Heading = v)
            .Field(4, Wire.Int32, Always, m => m.Action, (m, v) => m.Action = v)
            .Field(5, Wire.UInt32, Always, m => m.Value5, (m, v) => m.Value5 = v)
            .Field(6, Wire.UInt32, Always, m => m.TargetId, (m, v) => m.TargetId = v)
            .Message(7, m => m.To, (m, v) => m.To = v);

        s.Message(40, () => new PositionSync())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.Position, (m, v) => m.Position = v)
            .Field(3, Wire.Float, Always, m => m.Heading, (m, v) => m.Heading = v);
    }

    // The monsters the server places in a multiplayer stage.
    static void MobSpawnRecords(Schema s)
    {
        s.Message(21, () => new MobSpawnNotify())
            .Messages(1, (MobSpawnNotify m) => m.Mobs)
            .Field(2, Wire.UInt32, NotDefault, m => m.Field2, (m, v) => m.Field2 = v);

        s.Message(20, () => new MobSpawnInfo())
            .Field(1, Wire.UInt32, Always, m => m.MobKind, (m, v) => m.MobKind = v)
            .Field(2, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(3, m => m.Position, (m, v) => m.Position = v)
            .Field(4, Wire.Float, NotDefault, m => m.Heading, (m, v) => m.Heading = v)
            .Enum<Kind108>(5, NotDefault, m => (int)m.SpawnState, (m, v) => m.SpawnState = (Kind108)v)
            .Field(6, Wire.UInt32, NotDefault, m => m.TargetId, (m, v) => m.TargetId = v)
            .Field(7, Wire.UInt32, NotDefault, m => m.Health, (m, v) => m.Health = v)
            .Field(8, Wire.UInt32, NotDefault, m => m.SecondStat, (m, v) => m.SecondStat = v)
            .Field(9, Wire.UInt32, NotDefault, m => m.AttackValue, (m, v) => m.AttackValue = v)
            .Field(10, Wire.Bool, NotDefault, m => m.Open, (m, v) => m.Open = v)
            .Message(11, m => m.AIParams, (m, v) => m.AIParams = v)
            .Field(12, Wire.UInt32, NotDefault, m => m.StartValue, (m, v) => m.StartValue = v)
            .Field(13, Wire.Float, NotDefault, m => m.ChaseSpeed, (m, v) => m.ChaseSpeed = v);

        s.Message(109, () => new MobAIParams())
            .Field(1, Wire.Float, Always, m => m.Param1, (m, v) => m.Param1 = v)
            .Field(2, Wire.Float, Always, m => m.Param2, (m, v) => m.Param2 = v)
            .Field(3, Wire.Float, Always, m => m.Param3, (m, v) => m.Param3 = v);
    }

    // Hits, their results per target, and the server steering its monsters.
    static void HitRecords(Schema s)
    {
        s.Message(31, () => new HitReq())
            .Field(1, Wire.UInt32, Always, m => m.AttackerId, (m, v) => m.AttackerId = v)
            .Field(2, Wire.UInt32, Always, m => m.SkillId, (m, v) => m.SkillId = v)
            .Field(3, Wire.UInt32, Always, m => m.StepIndex, (m, v) => m.StepIndex = v)
            .Field(4, Wire.UInt32, Always, m => m.HitIndex, (m, v) => m.HitIndex = v)
            .Message(5, m => m.AttackerPos, (m, v) => m.AttackerPos = v)
            .Messages(6, (HitReq m) => m.Targets)
            .Field(7, Wire.Bool, Always, m => m.IsLast, (m, v) => m.IsLast = v);

        s.Message(111, () => new HitTarget())
            .Field(1, Wire.UInt32, Always, m => m.TargetId, (m, v) => m.TargetId = v)
            .Field(2, Wire.Float, Always, m => m.Angle, (m, v) => m.Angle = v)
            .Field(3, Wire.Bool, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Message(4, m => m.TargetPos, (m, v) => m.TargetPos = v);

        s.Message(32, () => new HitAns())
            .Field(1, Wire.UInt32, Always, m => m.AttackerId, (m, v) => m.AttackerId = v)
            .Message(2, m => m.AttackerPos, (m, v) => m.AttackerPos = v)
            .Field(3, Wire.UInt32, Always, m => m.SkillId, (m, v) => m.SkillId = v)
            .Field(4, Wire.UInt32, Always, m => m.StepIndex, (m, v) => m.StepIndex = v)
            .Field(5, Wire.UInt32, Always, m => m.HitIndex, (m, v) => m.HitIndex = v)
            .Messages(6, (HitAns m) => m.Targets);

        s.Message(112, () => new MobState())
            .Field(1, Wire.UInt32, Always, m => m.TargetId, (m, v) => m.TargetId = v)
            .Field(2, Wire.Int32, Always, m => m.Damage, (m, v) => m.Damage = v)
            .Field(3, Wire.Bool, Always, m => m.DamageFlag, (m, v) => m.DamageFlag = v)
            .Field(4, Wire.Bool, Always, m => m.Killed, (m, v) => m.Killed = v)
            .Message(5, m => m.HitPos, (m, v) => m.HitPos = v)
            .Message(6, m => m.PushPos, (m, v) => m.PushPos = v)
            .Field(7, Wire.Bool, Always, m => m.Field7, (m, v) => m.Field7 = v)
            .Field(8, Wire.Bool, Always, m => m.Field8, (m, v) => m.Field8 = v)
            .Field(9, Wire.UInt32, Always, m => m.RemainHp, (m, v) => m.RemainHp = v)
            .Field(10, Wire.UInt32, Always, m => m.EffectKind, (m, v) => m.EffectKind = v)
            .Field(11, Wire.UInt32, NotDefault, m => m.EffectParam1, (m, v) => m.EffectParam1 = v)
            .Field(12, Wire.UInt32, NotDefault, m => m.EffectParam2, (m, v) => m.EffectParam2 = v)
            .Field(13, Wire.UInt32, NotDefault, m => m.EffectParam3, (m, v) => m.EffectParam3 = v);

        s.Message(29, () => new MobChaseNotify())
            .Field(1, Wire.UInt32, Always, m => m.MobId, (m, v) => m.MobId = v)
            .Field(2, Wire.UInt32, Always, m => m.TargetId, (m, v) => m.TargetId = v)
            .Message(3, m => m.MobPos, (m, v) => m.MobPos = v)
            .Field(4, Wire.Float, Always, m => m.Heading, (m, v) => m.Heading = v)
            .Field(5, Wire.Float, Always, m => m.Speed, (m, v) => m.Speed = v);

        s.Message(30, () => new MobAttackNotify())
            .Field(1, Wire.UInt32, Always, m => m.MobId, (m, v) => m.MobId = v)
            .Field(2, Wire.UInt32, Always, m => m.TargetId, (m, v) => m.TargetId = v)
            .Field(3, Wire.UInt32, Always, m => m.AttackId, (m, v) => m.AttackId = v)
            .Message(4, m => m.MobPos, (m, v) => m.MobPos = v)
            .Field(5, Wire.Float, Always, m => m.Heading, (m, v) => m.Heading = v)
            .Field(6, Wire.Bool, Always, m => m.Field6, (m, v) => m.Field6 = v)
            .Field(7, Wire.UInt32, Always, m => m.DelayMs, (m, v) => m.DelayMs = v);
    }

    // Changes the server makes every client apply to its actors.
    static void ActorEventRecords(Schema s)
    {
        s.Message(23, () => new MobEventReq())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v)
            .Field(2, Wire.UInt32, Always, m => m.MobId, (m, v) => m.MobId = v)
            .Field(3, Wire.UInt32, NotDefault, m => m.Value, (m, v) => m.Value = v);

        s.Message(24, () => new TargetNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.UInt32, Always, m => m.MobId, (m, v) => m.MobId = v)
            .Enum<Kind110>(3, Always, m => (int)m.Kind, (m, v) => m.Kind = (Kind110)v);

        s.Message(25, () => new ActorNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v);

        s.Message(27, () => new ActorUpdateList())
            .List(1, Wire.UInt32, m => m.ActorIds)
            .List(2, Wire.Int32, m => m.IntValues)
            .List(3, Wire.Bool, m => m.Flags)
            .List(4, Wire.UInt32, m => m.UintValues);

        s.Message(28, () => new ActorValueList())
            .List(1, Wire.UInt32, m => m.ActorIds)
            .List(2, Wire.Int32, m => m.IntValues)
            .List(3, Wire.UInt32, m => m.UintValues);

        s.Message(42, () => new ActorActionNotify())
            .Field(1, Wire.UInt32, Always, m => m.SourceId, (m, v) => m.SourceId = v)
            .Field(2, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(3, Wire.UInt32, Always, m => m.ActionId, (m, v) => m.ActionId = v)
            .Field(4, Wire.UInt32, Always, m => m.ActionValue, (m, v) => m.ActionValue = v)
            .Message(5, m => m.Pos, (m, v) => m.Pos = v)
            .Field(6, Wire.Float, NotDefault, m => m.Heading, (m, v) => m.Heading = v);
    }

    // Turns, level-ups, room values and player flags of the actors in a room.
    static void TurnRecords(Schema s)
    {
        s.Message(33, () => new TurnNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.Pos, (m, v) => m.Pos = v)
            .Field(3, Wire.Float, Always, m => m.Heading, (m, v) => m.Heading = v);

        s.Message(34, () => new TurnReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Message(2, m => m.Pos, (m, v) => m.Pos = v)
            .Field(3, Wire.Float, NotDefault, m => m.Heading, (m, v) => m.Heading = v);

        s.Message(39, () => new LevelUp())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v)
            .Field(2, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v);

        s.Message(41, () => new RoomValueReq())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.UInt32, Always, m => m.Value, (m, v) => m.Value = v);

        s.Message(83, () => new PlayerFlag())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Field(2, Wire.Bool, Always, m => m.Flag, (m, v) => m.Flag = v);
    }

    // Item drops on the ground, their pick-up, item effects and item counts.
    static void DropRecords(Schema s)
    {
        s.Message(13, () => new DropListNotify())
            .Messages(1, (DropListNotify m) => m.Drops);

        s.Message(102, () => new GroundDrop())
            .Field(1, Wire.UInt32, Always, m => m.OwnerId, (m, v) => m.OwnerId = v)
            .Message(2, m => m.Pos, (m, v) => m.Pos = v)
            .Field(3, Wire.UInt32, Always, m => m.DropNo, (m, v) => m.DropNo = v)
            .Message(4, m => m.Item, (m, v) => m.Item = v)
            .Field(5, Wire.Bool, Always, m => m.Field5, (m, v) => m.Field5 = v);

        s.Message(14, () => new DropPickup())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v)
            .Field(2, Wire.UInt32, Always, m => m.DropNo, (m, v) => m.DropNo = v)
            .Field(3, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Text(6, m => m.TimeText, (m, v) => m.TimeText = v);

        s.Message(15, () => new DropPickupAns())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v)
            .Field(2, Wire.UInt32, Always, m => m.DropNo, (m, v) => m.DropNo = v)
            .Field(3, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(4, Wire.UInt64, Always, m => m.ItemSerial, (m, v) => m.ItemSerial = v)
            .Field(5, Wire.Bool, Always, m => m.Success, (m, v) => m.Success = v);

        s.Message(35, () => new RewardEventReq())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v)
            .Field(2, Wire.UInt32, Always, m => m.TargetPlayerNo, (m, v) => m.TargetPlayerNo = v)
            .Field(3, Wire.UInt32, Always, m => m.EffectKind, (m, v) => m.EffectKind = v)
            .Field(4, Wire.UInt32, Always, m => m.EffectValue, (m, v) => m.EffectValue = v)
            .Field(5, Wire.UInt32, Always, m => m.Count, (m, v) => m.Count = v);

        s.Message(36, () => new ItemCountNotify())
            .Field(1, Wire.UInt32, Always, m => m.ActorId, (m, v) => m.ActorId = v)
            .Enum<Kind113>(2, Always, m => (int)m.Kind, (m, v) => m.Kind = (Kind113)v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(5, Wire.UInt32, Always, m => m.Count, (m, v) => m.Count = v);
    }

    // Ranking pages, the values of the players on them, and the ranking summary.
    static void RankRecords(Schema s)
    {
        s.Message(91, () => new RankRangeReq())
            .Field(1, Wire.UInt32, Always, m => m.Board, (m, v) => m.Board = v)
            .Field(2, Wire.UInt32, Always, m => m.FirstRank, (m, v) => m.FirstRank = v)
            .Field(3, Wire.UInt32, Always, m => m.LastRank, (m, v) => m.LastRank = v)
            .Field(4, Wire.UInt32, Always, m => m.CharValue, (m, v) => m.CharValue = v)
            .Text(5, m => m.Name, (m, v) => m.Name = v)
            .Field(6, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(7, Wire.Bool, Always, m => m.Flag, (m, v) => m.Flag = v)
            .Enum<LanguageCode>(8, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v);

        s.Message(136, () => new RankEntry())
            .Field(1, Wire.UInt32, Always, m => m.Rank, (m, v) => m.Rank = v)
            .Text(2, m => m.Name, (m, v) => m.Name = v)
            .Field(3, Wire.UInt64, Always, m => m.Score, (m, v) => m.Score = v)
            .Field(4, Wire.Bool, Always, m => m.PackedScore, (m, v) => m.PackedScore = v);

        s.Message(92, () => new RankRangeAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Messages(2, (RankRangeAns m) => m.Entries)
            .Field(3, Wire.Bool, Always, m => m.Success, (m, v) => m.Success = v)
            .Field(4, Wire.Bool, Always, m => m.HasOwn, (m, v) => m.HasOwn = v)
            .Message(5, m => m.Own, (m, v) => m.Own = v)
            .Field(6, Wire.UInt32, Always, m => m.Count, (m, v) => m.Count = v)
            .Field(7, Wire.Bool, Always, m => m.HasSummary, (m, v) => m.HasSummary = v)
            .Message(8, m => m.Summary, (m, v) => m.Summary = v)
            .Field(9, Wire.UInt32, Always, m => m.SecondsLeft, (m, v) => m.SecondsLeft = v);

        s.Message(95, () => new RankListReq())
            .Messages(1, (RankListReq m) => m.Queries);

        s.Message(138, () => new RankQuery())
            .Field(1, Wire.UInt32, Always, m => m.RankKind, (m, v) => m.RankKind = v)
            .Text(2, m => m.Name, (m, v) => m.Name = v);

        s.Message(96, () => new RankListAns())
            .Messages(1, (RankListAns m) => m.Entries);

        s.Message(137, () => new RankSummary())
            .Field(1, Wire.UInt32, Always, m => m.Value1, (m, v) => m.Value1 = v)
            .Field(2, Wire.UInt32, Always, m => m.Value2, (m, v) => m.Value2 = v)
            .Field(3, Wire.UInt32, Always, m => m.Value3, (m, v) => m.Value3 = v);
    }

    // Records of a single field.
    static void SingleValueRecords(Schema s)
    {
        s.Message(22, () => new SingleNumber())
            .Field(1, Wire.UInt32, Always, m => m.Value, (m, v) => m.Value = v);

        s.Message(26, () => new TextNotify())
            .Text(1, m => m.ObjectName, (m, v) => m.ObjectName = v);

        s.Message(73, () => new ConnectionCheck())
            .Field(1, Wire.UInt32, Always, m => m.ConnectionNo, (m, v) => m.ConnectionNo = v);

        s.Message(74, () => new RoomEventReq())
            .Field(1, Wire.UInt32, Always, m => m.PlayerNo, (m, v) => m.PlayerNo = v);
    }

    // Log-in to the room server and the binding of the datagram channel.
    static void LoginRecords(Schema s)
    {
        s.Message(1, () => new LoginReq())
            .Text(1, m => m.LoginName, (m, v) => m.LoginName = v)
            .Text(2, m => m.Field2, (m, v) => m.Field2 = v)
            .Text(3, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.DataVersion, (m, v) => m.DataVersion = v)
            .Enum<Kind97>(5, NotDefault, m => (int)m.Field5, (m, v) => m.Field5 = (Kind97)v)
            .Field(6, Wire.Bool, NotDefault, m => m.Field6, (m, v) => m.Field6 = v);

        s.Message(7, () => new LoginAns())
            .Enum<Kind99>(1, Always, m => (int)m.Result, (m, v) => m.Result = (Kind99)v)
            .Field(2, Wire.UInt32, NotDefault, m => m.ConnectionNumber, (m, v) => m.ConnectionNumber = v)
            .Field(3, Wire.UInt64, NotDefault, m => m.AccountKey, (m, v) => m.AccountKey = v)
            .Message(4, m => m.Servers, (m, v) => m.Servers = v);

        s.Message(5, () => new ServerList())
            .Messages(1, (ServerList m) => m.Servers);

        s.Message(98, () => new ServerInfo())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Text(2, m => m.Field2, (m, v) => m.Field2 = v)
            .Text(3, m => m.Host, (m, v) => m.Host = v)
            .Field(4, Wire.UInt32, Always, m => m.Port, (m, v) => m.Port = v)
            .Field(5, Wire.UInt32, Always, m => m.Field5, (m, v) => m.Field5 = v)
            .Enum<Kind139>(6, Always, m => (int)m.Field6, (m, v) => m.Field6 = (Kind139)v);

        s.Message(6, () => new ReloginReq())
            .Text(1, m => m.LoginName, (m, v) => m.LoginName = v)
            .Field(2, Wire.UInt64, Always, m => m.AccountKey, (m, v) => m.AccountKey = v)
            .Field(3, Wire.UInt32, Always, m => m.DataVersion, (m, v) => m.DataVersion = v);

        s.Message(71, () => new RoomBindReq())
            .Field(1, Wire.UInt32, Always, m => m.ConnectionNumber, (m, v) => m.ConnectionNumber = v)
            .Field(2, Wire.UInt32, Always, m => m.LocalId, (m, v) => m.LocalId = v)
            .Field(3, Wire.UInt32, Always, m => m.RoomNumber, (m, v) => m.RoomNumber = v);

        s.Message(72, () => new RoomBindAns())
            .Field(1, Wire.UInt32, Always, m => m.ConnectionNumber, (m, v) => m.ConnectionNumber = v);

        s.Message(2, () => new NameKeyPair())
            .Text(1, m => m.Name, (m, v) => m.Name = v)
            .Field(2, Wire.UInt64, Always, m => m.Key, (m, v) => m.Key = v);

        s.Message(4, () => new NumberKeyFlag())
            .Field(1, Wire.UInt32, Always, m => m.Number, (m, v) => m.Number = v)
            .Field(2, Wire.UInt64, Always, m => m.Key, (m, v) => m.Key = v)
            .Field(3, Wire.Bool, NotDefault, m => m.Flag, (m, v) => m.Flag = v);
    }

    // Log-in to the account server, and the profile of a finished run.
    static void SessionRecords(Schema s)
    {
        s.Message(57, () => new SessionLoginReq())
            .Text(1, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Text(2, m => m.CharacterName, (m, v) => m.CharacterName = v)
            .Field(3, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Field(4, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(5, Wire.Bool, Always, m => m.Field5, (m, v) => m.Field5 = v)
            .Text(6, m => m.DeviceUuid, (m, v) => m.DeviceUuid = v, SessionLoginReq.DefaultDeviceUuid)
            .Enum<LanguageCode>(7, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v)
            .Field(8, Wire.UInt32, Always, m => m.Field8, (m, v) => m.Field8 = v)
            .Text(9, m => m.ServiceText, (m, v) => m.ServiceText = v)
            .Text(10, m => m.DeviceModel, (m, v) => m.DeviceModel = v)
            .Text(11, m => m.Platform, (m, v) => m.Platform = v)
            .Text(12, m => m.ServiceText2, (m, v) => m.ServiceText2 = v);

        s.Message(58, () => new SessionLoginAns())
            .Field(1, Wire.UInt32, Always, m => m.ServerNumber, (m, v) => m.ServerNumber = v)
            .List(2, Wire.String, m => m.Texts);

        s.Message(93, () => new ProfileReq())
            .Field(1, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Text(2, m => m.CharacterName, (m, v) => m.CharacterName = v)
            .Field(3, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(4, Wire.UInt32, Always, m => m.Value, (m, v) => m.Value = v)
            .Enum<LanguageCode>(5, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v);

        s.Message(94, () => new ProfileAns())
            .Field(1, Wire.UInt32, Always, m => m.ThirdCurrencyGain, (m, v) => m.ThirdCurrencyGain = v);
    }

    // Goods, and the gifts the account server keeps for the player.
    static void GiftRecords(Schema s)
    {
        s.Message(118, () => new GoodsInfo())
            .Field(1, Wire.UInt32, Always, m => m.Kind, (m, v) => m.Kind = v)
            .Field(2, Wire.UInt32, Always, m => m.Amount, (m, v) => m.Amount = v)
            .Field(3, Wire.UInt64, NotDefault, m => m.Serial, (m, v) => m.Serial = v);

        s.Message(129, () => new GiftInfo())
            .Field(1, Wire.UInt32, Always, m => m.GiftId, (m, v) => m.GiftId = v)
            .Text(2, m => m.Message, (m, v) => m.Message = v)
            .Messages(3, (GiftInfo m) => m.Goods);

        s.Message(68, () => new GiftListAns())
            .Messages(1, (GiftListAns m) => m.Gifts);

        s.Message(69, () => new OpRecvGiftReq())
            .Field(1, Wire.UInt32, Always, m => m.GiftId, (m, v) => m.GiftId = v);

        s.Message(70, () => new OpRecvGiftAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.Bool, Always, m => m.Success, (m, v) => m.Success = v)
            .Messages(3, (OpRecvGiftAns m) => m.Goods);
    }

    // The shop catalogue, purchases and tower keys.
    static void ShopRecords(Schema s)
    {
        s.Message(47, () => new ProductListReq())
            .Field(1, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Message(2, m => m.Records, (m, v) => m.Records = v)
            .Enum<LanguageCode>(3, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v);

        s.Message(48, () => new ProductListAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Messages(2, (ProductListAns m) => m.Products)
            .Field(3, Wire.UInt32, Always, m => m.SecondCurrency, (m, v) => m.SecondCurrency = v)
            .Field(4, Wire.UInt32, Always, m => m.ThirdCurrency, (m, v) => m.ThirdCurrency = v)
            .Field(5, Wire.UInt32, Always, m => m.AckedSequence, (m, v) => m.AckedSequence = v);

        s.Message(119, () => new ProductInfo())
            .Field(1, Wire.UInt32, Always, m => m.ProductId, (m, v) => m.ProductId = v)
            .Messages(2, (ProductInfo m) => m.Goods)
            .Text(3, m => m.Name, (m, v) => m.Name = v)
            .Field(5, Wire.UInt32, Always, m => m.Field5, (m, v) => m.Field5 = v)
            .Field(6, Wire.Bool, Always, m => m.BuyOnServer, (m, v) => m.BuyOnServer = v)
            .Field(7, Wire.UInt32, Always, m => m.Price, (m, v) => m.Price = v)
            .Field(8, Wire.UInt32, Always, m => m.SecondPrice, (m, v) => m.SecondPrice = v)
            .Field(10, Wire.UInt32, Always, m => m.ThirdPrice, (m, v) => m.ThirdPrice = v)
            .Text(11, m => m.PreviewResource, (m, v) => m.PreviewResource = v);

        s.Message(45, () => new ProductBuyReq())
            .Text(1, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Field(2, Wire.UInt32, Always, m => m.ProductId, (m, v) => m.ProductId = v)
            .Text(3, m => m.CharacterName, (m, v) => m.CharacterName = v)
            .Field(4, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(5, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Text(6, m => m.RequestTime, (m, v) => m.RequestTime = v)
            .Field(7, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v);

        s.Message(46, () => new ProductBuyAns())
            .Text(1, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.ProductId, (m, v) => m.ProductId = v)
            .Enum<BuyResult>(3, Always, m => (int)m.Result, (m, v) => m.Result = (BuyResult)v)
            .Messages(4, (ProductBuyAns m) => m.Goods)
            .Field(5, Wire.UInt32, NotDefault, m => m.SecondCurrency, (m, v) => m.SecondCurrency = v)
            .Field(6, Wire.UInt32, NotDefault, m => m.ThirdCurrency, (m, v) => m.ThirdCurrency = v)
            .Field(7, Wire.UInt32, Always, m => m.Field7, (m, v) => m.Field7 = v)
            .Field(9, Wire.UInt32, NotDefault, m => m.WaitSeconds, (m, v) => m.WaitSeconds = v);

        s.Message(65, () => new BuyTowerKeyReq())
            .Field(1, Wire.UInt32, NotDefault, m => m.Price, (m, v) => m.Price = v);

        s.Message(66, () => new BuyTowerKeyAns())
            .Enum<BuyTowerKeyResult>(1, Always, m => (int)m.Result, (m, v) => m.Result = (BuyTowerKeyResult)v)
            .Field(2, Wire.UInt32, NotDefault, m => m.Field2, (m, v) => m.Field2 = v);
    }

    // Enchanting and composing items on the server, and items leaving the inventory.
    static void ItemChangeRecords(Schema s)
    {
        s.Message(52, () => new EnchantItemReq())
            .Text(1, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Field(2, Wire.UInt32, Always, m => m.SelectedIndex, (m, v) => m.SelectedIndex = v)
            .Field(3, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(4, Wire.UInt32, Always, m => m.EnchantLevel, (m, v) => m.EnchantLevel = v)
            .Field(5, Wire.UInt64, Always, m => m.ItemSerial, (m, v) => m.ItemSerial = v)
            .Field(6, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Text(7, m => m.CharacterName, (m, v) => m.CharacterName = v)
            .Field(8, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Text(9, m => m.RequestTime, (m, v) => m.RequestTime = v)
            .Field(10, Wire.Bool, Always, m => m.Field10, (m, v) => m.Field10 = v)
            .Field(11, Wire.UInt32, Always, m => m.ItemStat1, (m, v) => m.ItemStat1 = v)
            .Field(12, Wire.UInt32, Always, m => m.ItemStat2, (m, v) => m.ItemStat2 = v);

        s.Message(53, () => new EnchantItemAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(3, Wire.UInt32, Always, m => m.EnchantLevel, (m, v) => m.EnchantLevel = v)
            .Enum<EnchantResult>(4, Always, m => (int)m.Result, (m, v) => m.Result = (EnchantResult)v)
            .Field(5, Wire.UInt32, NotDefault, m => m.ItemStat1, (m, v) => m.ItemStat1 = v)
            .Field(6, Wire.UInt32, NotDefault, m => m.ItemStat2, (m, v) => m.ItemStat2 = v)
            .Field(7, Wire.Bool, Always, m => m.PaidWithSecondCurrency, (m, v) => m.PaidWithSecondCurrency = v)
            .Field(8, Wire.UInt64, Always, m => m.ItemSerial, (m, v) => m.ItemSerial = v);

        s.Message(54, () => new ComposeItemReq())
            .Text(1, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Field(2, Wire.UInt32, Always, m => m.SelectedIndex, (m, v) => m.SelectedIndex = v)
            .Field(3, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(4, Wire.UInt32, Always, m => m.CharacterNumber, (m, v) => m.CharacterNumber = v)
            .Field(5, Wire.Bool, Always, m => m.Field5, (m, v) => m.Field5 = v);

        s.Message(55, () => new ComposeItemAns())
            .Field(1, Wire.UInt32, Always, m => m.Field1, (m, v) => m.Field1 = v)
            .Field(2, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Enum<ComposeResult>(3, Always, m => (int)m.Result, (m, v) => m.Result = (ComposeResult)v)
            .Field(4, Wire.Bool, Always, m => m.PaidWithSecondCurrency, (m, v) => m.PaidWithSecondCurrency = v);

        s.Message(60, () => new ItemDisposeReq())
            .Text(1, m => m.DeviceId, (m, v) => m.DeviceId = v)
            .Field(2, Wire.UInt64, Always, m => m.ItemSerial, (m, v) => m.ItemSerial = v)
            .Enum<Kind126>(3, Always, m => (int)m.Discarded, (m, v) => m.Discarded = (Kind126)v);
    }

    // The daily report of the player's characters.
    static void CharacterReportRecords(Schema s)
    {
        s.Message(67, () => new CharacterReportReq())
            .Field(1, Wire.UInt32, Always, m => m.Currency, (m, v) => m.Currency = v)
            .Field(2, Wire.UInt32, Always, m => m.SecondCurrency, (m, v) => m.SecondCurrency = v)
            .Field(3, Wire.UInt32, Always, m => m.ThirdCurrency, (m, v) => m.ThirdCurrency = v)
            .Messages(4, (CharacterReportReq m) => m.Characters);

        s.Message(128, () => new CharacterReport())
            .Field(1, Wire.UInt32, Always, m => m.Level, (m, v) => m.Level = v)
            .Field(2, Wire.UInt32, Always, m => m.Kind, (m, v) => m.Kind = v)
            .Field(3, Wire.UInt32, Always, m => m.Field3, (m, v) => m.Field3 = v)
            .Field(4, Wire.UInt32, Always, m => m.Field4, (m, v) => m.Field4 = v)
            .Field(5, Wire.UInt32, Always, m => m.InventoryCapacity, (m, v) => m.InventoryCapacity = v)
            .Messages(6, (CharacterReport m) => m.EquippedItems)
            .Message(7, m => m.Stats, (m, v) => m.Stats = v);

        s.Message(148, () => new EquippedItemReport())
            .Field(1, Wire.UInt32, Always, m => m.ItemType, (m, v) => m.ItemType = v)
            .Field(2, Wire.UInt32, Always, m => m.EnchantLevel, (m, v) => m.EnchantLevel = v)
            .Field(3, Wire.UInt32, Always, m => m.Power, (m, v) => m.Power = v);
    }

    // A chat line, and the report of a failed save load.
    static void ChatRecords(Schema s)
    {
        s.Message(56, () => new ChatMessage())
            .Field(1, Wire.UInt32, Always, m => m.RoomNumber, (m, v) => m.RoomNumber = v)
            .Enum<LanguageCode>(2, Always, m => (int)m.Language, (m, v) => m.Language = (LanguageCode)v)
            .Field(3, Wire.UInt32, Always, m => m.CharacterKind, (m, v) => m.CharacterKind = v)
            .Field(4, Wire.UInt32, NotDefault, m => m.PlayerNumber, (m, v) => m.PlayerNumber = v)
            .Text(5, m => m.SenderName, (m, v) => m.SenderName = v)
            .Text(6, m => m.Text, (m, v) => m.Text = v)
            .Enum<Kind125>(7, NotDefault, m => (int)m.TextOnly, (m, v) => m.TextOnly = (Kind125)v);

        s.Message(59, () => new SaveStateReportReq())
            .Field(1, Wire.UInt32, Always, m => m.LoadResult, (m, v) => m.LoadResult = v);
    }
}
