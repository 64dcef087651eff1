using System;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;

// Which record travels under each message identifier, on which connection and which way. The
// payload never names its class, so this table is the whole agreement between client and servers.
public static class MessageCatalogue
{
    [Flags]
    public enum Connection
    {
        None = 0,
        // The network manager's game-server connection.
        Game = 1,
        // The server session's account-server connection.
        Account = 2,
    }

    public enum Direction
    {
        None,
        Out,
        In,
        // Sent, and received back under the same identifier with the same class (relayed or echoed).
        Both,
    }

    public enum Channel
    {
        Stream,
        // On the datagram channel while it is in use, else on the stream.
        DatagramWhenBound,
        Datagram,
    }

    public sealed class Entry
    {
        public readonly MessageId Id;
        public readonly Connection Connection;
        public readonly Direction Direction;
        // Null for an identifier the client neither sends nor handles.
        public readonly Type MessageClass;
        // The identifier of the answer to this request; null when none comes.
        public readonly MessageId? Answer;
        public readonly Channel Channel;
        // The handler reads the payload as this class, discards it and acts on the identifier alone.
        public readonly bool Discarded;

        internal Entry(MessageId id, Connection connection, Direction direction, Type messageClass, MessageId? answer,
                       Channel channel, bool discarded)
        {
            Id = id;
            Connection = connection;
            Direction = direction;
            MessageClass = messageClass;
            Answer = answer;
            Channel = channel;
            Discarded = discarded;
        }
    }

    const Connection G = Connection.Game;
    const Connection A = Connection.Account;
    const Direction Out = Direction.Out;
    const Direction In = Direction.In;
    const Direction Both = Direction.Both;

    static readonly Entry[] entries = {
        Row(MessageId.MoveReq, G, Out, typeof(MoveReq), Channel.DatagramWhenBound),
        Row(MessageId.MoveNotify, G, In, typeof(MoveNotify)),
        Row(MessageId.HitReq, G, Out, typeof(HitReq), Channel.DatagramWhenBound),
        Row(MessageId.HitAns, G, In, typeof(HitAns)),
        Row(MessageId.PlayerAction, G, Both, typeof(PlayerAction), Channel.DatagramWhenBound),
        Row(MessageId.PositionSync, G, Both, typeof(PositionSync), Channel.DatagramWhenBound),
        Row(MessageId.TurnNotify, G, In, typeof(TurnNotify)),
        Row(MessageId.TurnReq, G, Out, typeof(TurnReq), Channel.DatagramWhenBound),
        Row(MessageId.ChatMessage, G | A, Both, typeof(ChatMessage)),
        Row(MessageId.PlayerJoinNotify, G, In, typeof(PlayerJoinNotify)),
        Row(MessageId.MobSpawnNotify, G, In, typeof(MobSpawnNotify)),
        // The keep-alive also goes as a datagram, from its second sender, while the channel is in use.
        Row(MessageId.ConnectionCheck, G, Both, typeof(ConnectionCheck), Channel.DatagramWhenBound),
        Row(MessageId.MobChaseNotify, G, In, typeof(MobChaseNotify)),
        Row(MessageId.MobAttackNotify, G, In, typeof(MobAttackNotify)),
        Row(MessageId.DropListNotify, G, In, typeof(DropListNotify)),
        Row(MessageId.RoomEnterAns, G, In, typeof(RoomEnterAns)),
        Unused(MessageId.Unused17),
        Row(MessageId.MobEventReq, G, Out, typeof(MobEventReq)),
        Row(MessageId.TargetNotify, G, In, typeof(TargetNotify)),
        Row(MessageId.ActorNotify, G, In, typeof(ActorNotify)),
        Row(MessageId.TextNotify, G, In, typeof(TextNotify)),
        Row(MessageId.ActorUpdateList, G, In, typeof(ActorUpdateList)),
        Row(MessageId.ActorValueList, G, In, typeof(ActorValueList)),
        Row(MessageId.PlayerLeaveNotify, G, In, typeof(PlayerLeaveNotify)),
        Unused(MessageId.Unused25),
        Unused(MessageId.Unused26),
        Row(MessageId.DropPickup, G, Both, typeof(DropPickup)),
        Request(MessageId.RoomEnterReq, G, typeof(RoomEnterReq), MessageId.RoomEnterAns),
        Row(MessageId.RewardEventReq, G, Out, typeof(RewardEventReq)),
        Row(MessageId.ItemCountNotify, G, In, typeof(ItemCountNotify)),
        Request(MessageId.RoomListReq, G, typeof(RoomListReq), MessageId.RoomListAns),
        Row(MessageId.RoomListAns, G, In, typeof(RoomListAns)),
        Request(MessageId.ProductBuyReq, A, typeof(ProductBuyReq), MessageId.ProductBuyAns),
        Row(MessageId.ProductBuyAns, A, In, typeof(ProductBuyAns)),
        Request(MessageId.ProductListReq, A, typeof(ProductListReq), MessageId.ProductListAns),
        Row(MessageId.ProductListAns, A, In, typeof(ProductListAns)),
        // Sent on a level gained; a server that relays it reaches the other players' handlers.
        Row(MessageId.LevelUp, G, Both, typeof(LevelUp)),
        Row(MessageId.RoomValueReq, G, Out, typeof(RoomValueReq)),
        new Entry(MessageId.RoomBindReq, G, Out, typeof(RoomBindReq), MessageId.RoomBindAns, Channel.Datagram, false),
        Row(MessageId.RoomBindAns, G, In, typeof(RoomBindAns)),
        Row(MessageId.RoomEventReq, G, Out, typeof(RoomEventReq)),
        Row(MessageId.PlayerReady, G, Both, typeof(PlayerReady)),
        Row(MessageId.StartSignal, G, Both, typeof(StartSignal)),
        Row(MessageId.StartAns, G, In, typeof(StartAns)),
        Request(MessageId.TeamSelectReq, G, typeof(TeamSelectReq), MessageId.TeamSelectAns),
        Row(MessageId.TeamSelectAns, G, In, typeof(TeamSelectAns)),
        Row(MessageId.LeaveRoomReq, G, Out, typeof(LeaveRoomReq)),
        Row(MessageId.PlayerEventReq, G, Out, typeof(PlayerEventReq)),
        Row(MessageId.PlayerFlag, G, Both, typeof(PlayerFlag)),
        Request(MessageId.RecordSyncReq, A, typeof(RecordSyncReq), MessageId.RecordSyncAns),
        Row(MessageId.RecordSyncAns, A, In, typeof(RecordSyncAns)),
        Row(MessageId.ActorActionNotify, G, In, typeof(ActorActionNotify)),
        Row(MessageId.BattleStatus, G, In, typeof(BattleStatus)),
        Row(MessageId.BattleScoreNotify, G, In, typeof(BattleScoreNotify)),
        Row(MessageId.BattleResult, G, In, typeof(BattleResult)),
        ReadAndDiscarded(MessageId.MatchEnded),
        Row(MessageId.ActorSpawnListNotify, G, In, typeof(ActorSpawnListNotify)),
        Row(MessageId.ActorSpawnNotify, G, In, typeof(ActorSpawnNotify)),
        Row(MessageId.BattleClockNotify, G, In, typeof(BattleClockNotify)),
        Row(MessageId.DropPickupAns, G, In, typeof(DropPickupAns)),
        Request(MessageId.EnchantItemReq, A, typeof(EnchantItemReq), MessageId.EnchantItemAns),
        Row(MessageId.EnchantItemAns, A, In, typeof(EnchantItemAns)),
        Request(MessageId.ComposeItemReq, A, typeof(ComposeItemReq), MessageId.ComposeItemAns),
        Row(MessageId.ComposeItemAns, A, In, typeof(ComposeItemAns)),
        Request(MessageId.LoginReq, G, typeof(LoginReq), MessageId.LoginAns),
        Row(MessageId.LoginAns, G, In, typeof(LoginAns)),
        Row(MessageId.ReloginReq, G, Out, typeof(ReloginReq)),
        Unused(MessageId.Unused71),
        Unused(MessageId.Unused72),
        ReadAndDiscarded(MessageId.StageReset),
        ReadAndDiscarded(MessageId.StageEnd),
        Request(MessageId.RankRangeReq, G, typeof(RankRangeReq), MessageId.RankRangeAns),
        Row(MessageId.RankRangeAns, G, In, typeof(RankRangeAns)),
        Request(MessageId.ProfileReq, G, typeof(ProfileReq), MessageId.ProfileAns),
        Row(MessageId.ProfileAns, G, In, typeof(ProfileAns)),
        Request(MessageId.SessionLoginReq, A, typeof(SessionLoginReq), MessageId.SessionLoginAns),
        Row(MessageId.SessionLoginAns, A, In, typeof(SessionLoginAns)),
        Request(MessageId.RankListReq, G, typeof(RankListReq), MessageId.RankListAns),
        Row(MessageId.RankListAns, G, In, typeof(RankListAns)),
        Row(MessageId.SaveStateReportReq, A, Out, typeof(SaveStateReportReq)),
        Row(MessageId.ItemDisposeReq, A, Out, typeof(ItemDisposeReq)),
        Unused(MessageId.Unused85),
        Unused(MessageId.Unused86),
        Unused(MessageId.Unused87),
        Unused(MessageId.Unused88),
        Request(MessageId.BuyTowerKeyReq, A, typeof(BuyTowerKeyReq), MessageId.BuyTowerKeyAns),
        Row(MessageId.BuyTowerKeyAns, A, In, typeof(BuyTowerKeyAns)),
        // The daily report is answered by the waiting gifts.
        Request(MessageId.CharacterReportReq, A, typeof(CharacterReportReq), MessageId.GiftListAns),
        Row(MessageId.GiftListAns, A, In, typeof(GiftListAns)),
        Request(MessageId.OpRecvGiftReq, A, typeof(OpRecvGiftReq), MessageId.OpRecvGiftAns),
        Row(MessageId.OpRecvGiftAns, A, In, typeof(OpRecvGiftAns)),
    };

    static readonly Entry[] byId = Index();

    // Every identifier of the enumeration, in ascending order.
    public static IList<Entry> Entries
    {
        get {
            return Array.AsReadOnly(entries);
        }
    }

    // The row of an identifier; null for a number that is not an identifier.
    public static Entry Find(int id) { return id >= 0 && id < byId.Length ? byId[id] : null; }

    static Entry Row(MessageId id, Connection connection, Direction direction, Type messageClass)
    {
        return new Entry(id, connection, direction, messageClass, null, Channel.Stream, false);
    }

    static Entry Row(MessageId id, Connection connection, Direction direction, Type messageClass, Channel channel)
    {
        return new Entry(id, connection, direction, messageClass, null, channel, false);
    }

    static Entry Request(MessageId id, Connection connection, Type messageClass, MessageId answer)
    {
        return new Entry(id, connection, Direction.Out, messageClass, answer, Channel.Stream, false);
    }

    // The class is open for these: a record no client code builds or reads serves.
    static Entry ReadAndDiscarded(MessageId id)
    {
        return new Entry(id, Connection.Game, Direction.In, typeof(SingleNumber), null, Channel.Stream, true);
    }

    static Entry Unused(MessageId id)
    {
        return new Entry(id, Connection.None, Direction.None, null, null, Channel.Stream, false);
    }

    static Entry[] Index()
    {
        var index = new Entry[(int)entries[entries.Length - 1].Id + 1];
        foreach (Entry entry in entries)
            index[(int)entry.Id] = entry;
        return index;
    }
}
