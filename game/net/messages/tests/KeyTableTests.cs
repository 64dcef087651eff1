using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using qirn.Game;
using qirn.Shop;
using NUnit.Framework;

namespace Morvask.Tests
{
    // The model's keys as the protocol numbers them; keys 44, 61 to 64, 116 and 147 stay unassigned.
    [TestFixture]
    public class KeyTableTests
    {
        static readonly Type[] Keys = {
            typeof(MessageId),
            typeof(LoginReq),
            typeof(NameKeyPair),
            typeof(EmptyMessage),
            typeof(NumberKeyFlag),
            typeof(ServerList),
            typeof(ReloginReq),
            typeof(LoginAns),
            typeof(UserInfo),
            typeof(MoveReq),
            typeof(MoveNotify),
            typeof(LeaveRoomReq),
            typeof(PlayerLeaveNotify),
            typeof(DropListNotify),
            typeof(DropPickup),
            typeof(DropPickupAns),
            typeof(RoomEnterReq),
            typeof(RoomEnterAns),
            typeof(PlayerJoinNotify),
            typeof(PlayerAction),
            typeof(MobSpawnInfo),
            typeof(MobSpawnNotify),
            typeof(SingleNumber),
            typeof(MobEventReq),
            typeof(TargetNotify),
            typeof(ActorNotify),
            typeof(TextNotify),
            typeof(ActorUpdateList),
            typeof(ActorValueList),
            typeof(MobChaseNotify),
            typeof(MobAttackNotify),
            typeof(HitReq),
            typeof(HitAns),
            typeof(TurnNotify),
            typeof(TurnReq),
            typeof(RewardEventReq),
            typeof(ItemCountNotify),
            typeof(RoomListReq),
            typeof(RoomListAns),
            typeof(LevelUp),
            typeof(PositionSync),
            typeof(RoomValueReq),
            typeof(ActorActionNotify),
            typeof(RXSaveData_v1),
            null,
            typeof(ProductBuyReq),
            typeof(ProductBuyAns),
            typeof(ProductListReq),
            typeof(ProductListAns),
            typeof(PendingRecord),
            typeof(RecordSyncReq),
            typeof(RecordSyncAns),
            typeof(EnchantItemReq),
            typeof(EnchantItemAns),
            typeof(ComposeItemReq),
            typeof(ComposeItemAns),
            typeof(ChatMessage),
            typeof(SessionLoginReq),
            typeof(SessionLoginAns),
            typeof(SaveStateReportReq),
            typeof(ItemDisposeReq),
            null,
            null,
            null,
            null,
            typeof(BuyTowerKeyReq),
            typeof(BuyTowerKeyAns),
            typeof(CharacterReportReq),
            typeof(GiftListAns),
            typeof(OpRecvGiftReq),
            typeof(OpRecvGiftAns),
            typeof(RoomBindReq),
            typeof(RoomBindAns),
            typeof(ConnectionCheck),
            typeof(RoomEventReq),
            typeof(PlayerReady),
            typeof(StartSignal),
            typeof(StartAns),
            typeof(TeamSelectReq),
            typeof(TeamSelectAns),
            typeof(PlayerEventReq),
            typeof(ActorSpawnListNotify),
            typeof(ActorSpawnNotify),
            typeof(PlayerFlag),
            typeof(BattleStatus),
            typeof(BattleScoreNotify),
            typeof(BattleResult),
            typeof(Kind106Record),
            typeof(BattleClockNotify),
            typeof(SingleFloat),
            typeof(SingleFloat2),
            typeof(RankRangeReq),
            typeof(RankRangeAns),
            typeof(ProfileReq),
            typeof(ProfileAns),
            typeof(RankListReq),
            typeof(RankListAns),
            typeof(Kind97),
            typeof(ServerInfo),
            typeof(Kind99),
            typeof(LanguageCode),
            typeof(Point),
            typeof(GroundDrop),
            typeof(PlayerInfo),
            typeof(RoomMode),
            typeof(Kind105),
            typeof(Kind106),
            typeof(ResultEntry),
            typeof(Kind108),
            typeof(MobAIParams),
            typeof(Kind110),
            typeof(HitTarget),
            typeof(MobState),
            typeof(Kind113),
            typeof(RoomInfo),
            typeof(CharacterSave),
            null,
            typeof(BuyResult),
            typeof(GoodsInfo),
            typeof(ProductInfo),
            typeof(Kind120),
            typeof(ContinueRecordInfo),
            typeof(SkillRecordInfo),
            typeof(EnchantResult),
            typeof(ComposeResult),
            typeof(Kind125),
            typeof(Kind126),
            typeof(BuyTowerKeyResult),
            typeof(CharacterReport),
            typeof(GiftInfo),
            typeof(ActorInfo),
            typeof(ActiveItemEffect),
            typeof(BattleTeam),
            typeof(BattleMemberScore),
            typeof(Kind134),
            typeof(Kind135),
            typeof(RankEntry),
            typeof(RankSummary),
            typeof(RankQuery),
            typeof(Kind139),
            typeof(DropItemInfo),
            typeof(ItemDropEntry),
            typeof(PlayerCounter),
            typeof(ItemInfo),
            typeof(SkillInfo),
            typeof(RXSaveData_v1.PerStageInfo),
            typeof(StatInfo),
            null,
            typeof(EquippedItemReport),
            typeof(MoveInfo),
            typeof(ItemOption),
            typeof(Kind151),
        };

        readonly MessageSerializer serializer = new MessageSerializer();

        [Test]
        public void EveryKeyHoldsItsType()
        {
            Assert.AreEqual(MessageSerializer.KeyCount, Keys.Length);
            for (int key = 0; key < Keys.Length; key++)
            {
                if (Keys[key] != null)
                {
                    Assert.AreEqual(key, serializer.GetKey(Keys[key]), Keys[key].FullName);
                }
                else
                {
                    var reader = new MessageSerialization.ProtoReader(new byte[0], 0, 0);
                    Assert.IsNull(serializer.Deserialize(key, null, reader), "key " + key + " is unassigned");
                }
            }
        }

        [Test]
        public void EveryRecordClassAndEnumerationHasAKey()
        {
            IEnumerable<Type> types = typeof(Point).Assembly.GetTypes().Where(t => t.IsPublic || t.IsNestedPublic);
            CollectionAssert.AreEquivalent(Keys.Where(t => t != null), types);
            CollectionAssert.AreEquivalent(Keys.Where(t => t != null && t.IsClass), RecordFiller.Records);
        }
    }
}
