using System;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;

namespace Morvask.Tests
{
    // The room, play, ranking, account and shop records' cases of make_fixtures.py: the encodings the
    // record descriptions give byte for byte (the script checks Google writes those bytes), and the
    // records that arrive in pieces.
    public static partial class OracleCases
    {
        // New, these hold 0 in a result set that starts at 1, so they cannot be written.
        public static readonly Type[] UnwritableWhenNew = {
            typeof(ProductBuyAns),
            typeof(BuyTowerKeyAns),
            typeof(EnchantItemAns),
            typeof(ComposeItemAns),
        };

        // Each is written to <name>_wire in pieces; <name>_read is Google's reading of them, written again.
        public static readonly Dictionary<string, Type> Arrivals = new Dictionary<string, Type> {
            { "actorspawnlist_interleaved", typeof(ActorSpawnListNotify) },
            { "actorupdatelist_packed_mixed", typeof(ActorUpdateList) },
            { "actorvaluelist_packed", typeof(ActorValueList) },
            { "hitans_targets_around_fields", typeof(HitAns) },
            { "sessionloginans_texts_around_number", typeof(SessionLoginAns) },
            { "rankrangeans_own_twice", typeof(RankRangeAns) },
            { "loginans_servers_twice", typeof(LoginAns) },
        };

        static readonly Dictionary<string, Func<object>> Examples = new Dictionary<string, Func<object>> {
            { "roomenterans_room7", () => new RoomEnterAns { RoomNo = 7 } },
            { "leaveroomreq_zero", () => new LeaveRoomReq() },
            { "playerjoinnotify_team_entry",
              () => new PlayerJoinNotify { TeamEntry = new ResultEntry { EntryId = 1 } } },
            { "playerleavenotify_zeros", () => new PlayerLeaveNotify() },
            { "playerready_false", () => new PlayerReady { ActorId = 3 } },
            { "playerready_true", () => new PlayerReady { ActorId = 3, Ready = true } },
            { "startsignal_false", () => new StartSignal { ActorId = 1 } },
            { "activeitemeffect", () => new ActiveItemEffect { ActorId = 2, ItemType = 5, Elapsed = 1.5f } },
            { "activeitemeffect_zero", () => new ActiveItemEffect() },
            { "actorspawnlistnotify_empty", () => new ActorSpawnListNotify() },
            { "battlememberscore_zeros", () => new BattleMemberScore() },
            { "battleteam_empty", () => new BattleTeam() },
            { "battlestatus_two_empty_teams",
              () => new BattleStatus { FirstTeam = new BattleTeam(), SecondTeam = new BattleTeam() } },
            { "battleclocknotify_zero", () => new BattleClockNotify() },
            { "playeraction_action_minus_one", () => new PlayerAction { Action = -1 } },
            { "movereq_no_points", () => new MoveReq { ActorId = 4 } },
            { "positionsync_heading_zero", () => new PositionSync() },
            { "mobspawninfo_kind7", () => new MobSpawnInfo { MobKind = 7 } },
            { "mobspawninfo_heading90", () => new MobSpawnInfo { MobKind = 7, Heading = 90f } },
            { "mobaiparams_zeros", () => new MobAIParams() },
            { "mobspawnnotify_empty", () => new MobSpawnNotify() },
            { "mobstate_no_effect_values", () => new MobState() },
            { "mobstate_damage_minus_five", () => new MobState { Damage = -5 } },
            { "hitreq_no_targets", () => new HitReq() },
            { "mobeventreq_value_zero", () => new MobEventReq { PlayerNo = 1, MobId = 2 } },
            { "targetnotify_kind1", () => new TargetNotify { Kind = Kind110.Value1 } },
            { "actoractionnotify_heading_zero", () => new ActorActionNotify() },
            { "actorupdatelist_empty", () => new ActorUpdateList() },
            { "actorvaluelist_minus_one", () => ValueList(1, -1, 2) },
            { "turnreq_heading_zero", () => new TurnReq() },
            { "turnnotify_heading_zero", () => new TurnNotify() },
            { "turnreq_point", () => new TurnReq { ActorId = 1, Pos = new Point { X = -73, Z = 120 } } },
            { "playerflag_false", () => new PlayerFlag() },
            { "droppickup_no_text", () => new DropPickup() },
            { "droppickup_text", () => new DropPickup { TimeText = "t" } },
            { "droppickupans_serial_past_32_bits", () => new DropPickupAns { ItemSerial = (1UL << 32) + 1 } },
            { "droplistnotify_empty", () => new DropListNotify() },
            { "rankrangereq_no_name", () => new RankRangeReq() },
            { "rankrangeans_no_own_no_summary", () => new RankRangeAns() },
            { "textnotify_null", () => new TextNotify() },
            { "connectioncheck_zero", () => new ConnectionCheck() },
            { "singlenumber_zero", () => new SingleNumber() },
            { "loginans_result_only", () => new LoginAns() },
            { "loginreq_as_built", () => new LoginReq { LoginName = "a", Field2 = "b", Field3 = "c", DataVersion = 3,
                                                        Field5 = Kind97.Value1 } },
            { "sessionloginreq_no_character",
              () => new SessionLoginReq { DeviceId = "d", CharacterName = "", Field5 = true,
                                          Language = LanguageCode.English, Field8 = 1 } },
            { "sessionloginans_no_texts", () => new SessionLoginAns { ServerNumber = 4 } },
            { "profilereq_score", () => new ProfileReq { Value = 12 * 1000 + Math.Min(1500u, 999u) } },
            { "ranklistreq_empty", () => new RankListReq() },
            { "ranksummary_zeros", () => new RankSummary() },
            { "ranklistreq_query", () => RankList(new RankQuery { RankKind = 2, Name = "n" }) },
            { "goodsinfo_no_serial", () => new GoodsInfo { Kind = 166, Amount = 10 } },
            { "buytowerkeyreq_price_zero", () => new BuyTowerKeyReq() },
            { "buytowerkeyans_result1", () => new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value1 } },
            { "productbuyans_balance_zero", () => new ProductBuyAns { ProductId = 2, Result = BuyResult.Value3 } },
            { "enchantitemreq_none_selected", () => new EnchantItemReq { SelectedIndex = unchecked((uint)-1) } },
            { "enchantitemans_no_stats", () => new EnchantItemAns { Result = EnchantResult.Value5 } },
            { "itemdisposereq_discarded", () => new ItemDisposeReq { ItemSerial = 9, Discarded = Kind126.Value1 } },
            { "recordsyncreq_empty", () => new RecordSyncReq() },
            { "productlistreq_empty_upload",
              () => new ProductListReq { CharacterKind = 1, Records = new RecordSyncReq(),
                                         Language = LanguageCode.Korean } },
            { "characterreport_no_items", () => new CharacterReport { Level = 5 } },
            { "chatmessage_from_room", () => new ChatMessage { RoomNumber = 3, Language = LanguageCode.English,
                                                               CharacterKind = 1, SenderName = "a", Text = "b" } },
            { "savestatereportreq", () => new SaveStateReportReq { LoadResult = 3 } },
        };

        static ActorValueList ValueList(uint actor, int intValue, uint uintValue)
        {
            var list = new ActorValueList();
            list.ActorIds.Add(actor);
            list.IntValues.Add(intValue);
            list.UintValues.Add(uintValue);
            return list;
        }

        static RankListReq RankList(RankQuery query)
        {
            var request = new RankListReq();
            request.Queries.Add(query);
            return request;
        }
    }
}
