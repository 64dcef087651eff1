using System;
using System.IO;
using MessageSerialization;
using qirn.Game;
using qirn.Shop;
using NUnit.Framework;

namespace Morvask.Tests
{
    // The model's own rules, including where they are stricter than Google's (closed enumerations,
    // booleans 0 and 1 only, exact classes).
    [TestFixture]
    public class WireRuleTests
    {
        readonly MessageSerializer serializer = new MessageSerializer();

        class DerivedPoint : Point
        {
        }

        string Hex(object value)
        {
            var stream = new MemoryStream();
            serializer.Serialize(stream, value);
            return Fixtures.Hex(stream.ToArray());
        }

        static byte[] Bytes(string hex)
        {
            string[] parts = hex.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries);
            return Array.ConvertAll(parts, p => Convert.ToByte(p, 16));
        }

        object Read(Type type, string hex) { return serializer.Deserialize(new MemoryStream(Bytes(hex)), null, type); }

        T Read<T>(string hex) { return (T)Read(typeof(T), hex); }

        [Test]
        public void WriteConditionsGiveTheseBytes()
        {
            Assert.AreEqual("08 01 10 0A", Hex(new Point { X = -1, Z = 5 }));
            Assert.AreEqual("25 00 00 00 00", Hex(new MoveInfo()), "a move without points writes only its angle");
            Assert.AreEqual("08 00", Hex(new RoomListReq()));
            Assert.AreEqual("08 00 18 00 20 00", Hex(new RoomListAns()));
            Assert.AreEqual("08 00 10 00 18 00", Hex(new ResultEntry()));
            Assert.AreEqual("08 01", Hex(new ItemDropEntry { Equipped = true }));
            Assert.AreEqual("08 00 18 01", Hex(new ItemDropEntry { Field3 = 1 }));
            Assert.AreEqual("08 00 10 FF FF FF FF FF FF FF FF FF 01 18 00 20 00 28 00",
                            Hex(new ItemOption { Value = -1 }));
            Assert.AreEqual("", Hex(new PlayerInfo()));
            Assert.AreEqual("28 01", Hex(new PlayerInfo { TeamFlag = true }));
            Assert.AreEqual("", Hex(new EmptyMessage()));
            Assert.AreEqual("0A 00 10 00", Hex(new PendingRecord { Time = "" }).Substring(0, 11),
                            "an empty text is written, zero long");
        }

        [Test]
        public void EmptyPayloadReadsAsConstructorDefaults()
        {
            CharacterSave character = Read<CharacterSave>("");
            Assert.IsNotNull(character.Items);
            Assert.IsNotNull(character.NewSkills);
            Assert.IsNull(character.Name);
            Assert.IsNull(character.Stats);
            Assert.AreEqual(0u, character.Level);
            Assert.IsInstanceOf<EmptyMessage>(Read(typeof(EmptyMessage), ""));
            Assert.IsInstanceOf<EmptyMessage>(Read(typeof(EmptyMessage), "08 05 12 01 41 1D 00 00 00 00"));
        }

        [Test]
        public void ValuesOutsideAClosedEnumerationFailBothWays()
        {
            var writer = new ProtoWriter();
            var user = new UserInfo { Language = (LanguageCode)6 };
            Assert.Throws<ProtoException>(() =>
                                              serializer.Serialize(serializer.GetKey(typeof(UserInfo)), user, writer));
            Assert.AreEqual(0x40, writer.Buffer[writer.Length - 1], "the field header is already out");

            Assert.Throws<ProtoException>(() => Hex(new RoomInfo { Flag = (Kind106)2 }));
            Assert.Throws<ProtoException>(() => Read<RoomListAns>("12 04 38 02 30 00"),
                                          "a bad room makes the whole answer unreadable");
            Assert.Throws<ProtoException>(() => Read<RXSaveData_v1.PerStageInfo>("08 01 10 04 18 00"));
            Assert.AreEqual(LanguageCode.ChineseB, Read<UserInfo>("40 05").Language);
        }

        [TestCase(typeof(RoomEnterAns), "08 04", TestName = "room entry result 4")]
        [TestCase(typeof(RoomEnterAns), "30 02", TestName = "host flag 2")]
        [TestCase(typeof(RoomEnterReq), "20 05", TestName = "room mode 5")]
        [TestCase(typeof(BattleResult), "08 00 10 04", TestName = "battle outcome 4")]
        [TestCase(typeof(BattleResult), "08 03", TestName = "battle end kind 3")]
        [TestCase(typeof(Kind106Record), "08 02", TestName = "record of Kind106 holding 2")]
        [TestCase(typeof(MobSpawnNotify), "0A 04 08 07 28 05", TestName = "spawn state 5 fails the whole notice")]
        [TestCase(typeof(TargetNotify), "18 02", TestName = "target kind 2")]
        [TestCase(typeof(ItemCountNotify), "10 03", TestName = "item count kind 3")]
        [TestCase(typeof(LoginAns), "08 09", TestName = "login result 9")]
        [TestCase(typeof(LoginReq), "28 04", TestName = "login kind 4")]
        [TestCase(typeof(ServerInfo), "30 03", TestName = "server kind 3")]
        [TestCase(typeof(ProductBuyAns), "18 00", TestName = "purchase result 0")]
        [TestCase(typeof(EnchantItemAns), "20 08", TestName = "enchant result 8")]
        [TestCase(typeof(ComposeItemAns), "18 00", TestName = "compose result 0")]
        [TestCase(typeof(BuyTowerKeyAns), "08 04", TestName = "tower key result 4")]
        [TestCase(typeof(ChatMessage), "38 02", TestName = "chat text-only kind 2")]
        [TestCase(typeof(ItemDisposeReq), "18 02", TestName = "disposal kind 2")]
        [TestCase(typeof(RankRangeReq), "40 06", TestName = "rank language 6")]
        [TestCase(typeof(TeamSelectAns), "18 02", TestName = "team applied flag 2")]
        [TestCase(typeof(ActorUpdateList), "1A 02 01 02", TestName = "packed flag 2")]
        public void ValuesOutsideTheirSetMakeTheRecordUnreadable(Type type, string hex)
        {
            Assert.Throws<ProtoException>(() => Read(type, hex));
        }

        [Test]
        public void ValuesOutsideTheirSetCannotBeWritten()
        {
            Assert.Throws<ProtoException>(() => Hex(new TargetNotify { Kind = (Kind110)2 }));
            Assert.Throws<ProtoException>(() => Hex(new ItemCountNotify { Kind = (Kind113)3 }));
            Assert.Throws<ProtoException>(() => Hex(new SessionLoginReq { Language = (LanguageCode)6 }),
                                          "no request goes out");
            Assert.Throws<ProtoException>(() => Hex(new ProfileReq { Language = (LanguageCode)(-1) }));
            Assert.Throws<ProtoException>(() => Hex(new EnchantItemAns { Result = (EnchantResult)8 }));
            Assert.AreEqual("10 02 18 0A 38 00 48 90 1C",
                            Hex(new ProductBuyAns { ProductId = 2, Result = BuyResult.Value10, WaitSeconds = 3600 }));
        }

        [Test]
        public void DefaultDeviceTextIsNeitherWrittenNorLost()
        {
            var login = new SessionLoginReq();
            Assert.AreEqual(SessionLoginReq.DefaultDeviceUuid, login.DeviceUuid);
            string defaults = Hex(login);
            Assert.AreEqual("18 00 20 00 28 00 38 00 40 00", defaults);
            Assert.AreEqual(defaults, Hex(new SessionLoginReq { DeviceUuid = null }));
            Assert.AreEqual(SessionLoginReq.DefaultDeviceUuid, Read<SessionLoginReq>(defaults).DeviceUuid,
                            "absent reads as the default text");
            StringAssert.Contains("32 01 75", Hex(new SessionLoginReq { DeviceUuid = "u" }));
            Assert.AreEqual("", Read<SessionLoginReq>("32 00").DeviceUuid);
        }

        [Test]
        public void OptionalHeadingsSkipZeroAndMinusZeroButNotNaN()
        {
            Assert.AreEqual("08 00 10 00 18 00 20 00", Hex(new ActorActionNotify { Heading = -0f }));
            Assert.AreEqual("08 00", Hex(new TurnReq { Heading = -0f }));
            StringAssert.StartsWith("08 00 10 00 18 00 20 00 35 ", Hex(new ActorActionNotify { Heading = float.NaN }));
            Assert.AreEqual("08 07 10 00", Hex(new MobSpawnInfo { MobKind = 7, Heading = -0f, ChaseSpeed = -0f }));
            StringAssert.EndsWith("6D 00 00 80 3F", Hex(new MobSpawnInfo { ChaseSpeed = 1f }),
                                  "field 13 has the one-byte tag 0x6D");
        }

        [Test]
        public void EnumerationsAsRootValues()
        {
            Assert.AreEqual(Kind99.Value8, Read<Kind99>("08 08"));
            Assert.Throws<ProtoException>(() => Read<Kind99>("08 09"));
            Assert.AreEqual("08 0A", Hex(BuyResult.Value10));
            Assert.Throws<ProtoException>(() => Hex((BuyResult)0), "the result sets have no member 0");
            Assert.Throws<ProtoException>(() => Read<BuyResult>("08 00"));
            Assert.Throws<ProtoException>(() => Hex((MessageId)27));
            Assert.AreEqual("08 5E", Hex(MessageId.OpRecvGiftAns));
            Assert.AreEqual("08 00", Hex(LanguageCode.None));
            Assert.AreEqual(Kind135.Value2, Read<Kind135>("08 01 10 07 08 02"),
                            "the last field 1 wins, others are skipped");

            int key = serializer.GetKey(typeof(Kind151));
            object start = serializer.Deserialize(key, Kind151.Value3, new ProtoReader(new byte[0], 0, 0));
            Assert.AreEqual(Kind151.Value3, start, "no field 1 keeps the start value");
            Assert.AreEqual(Kind151.Value0, serializer.Deserialize(key, null, new ProtoReader(new byte[0], 0, 0)));
            Assert.Throws<InvalidCastException>(() => serializer.Serialize(key, 3, new ProtoWriter()));
        }

        [TestCase("78 02")]
        [TestCase("78 FF 01")]
        public void BooleansAreZeroOrOneOnly(string field15)
        {
            Assert.Throws<ProtoException>(() => Read<RXSaveData_v1>(field15));
        }

        [Test]
        public void FloatsWidenForTheDefaultAndNarrowFromDoubles()
        {
            Assert.IsTrue(Wire.IsDefault(-0f));
            Assert.IsFalse(Wire.IsDefault(float.NaN));
            StringAssert.StartsWith("25 ", Hex(new MoveInfo { Angle = float.NaN }));
            // Field 4 as a fixed64 double.
            Assert.AreEqual(1.5f, Read<MoveInfo>("21 00 00 00 00 00 00 F8 3F").Angle);
            Assert.AreEqual(float.PositiveInfinity, Read<MoveInfo>("21 00 00 00 00 00 00 F0 7F").Angle);
            Assert.Throws<OverflowException>(() => Read<MoveInfo>("21 00 00 00 00 00 00 F0 47"),
                                             "2^128 only overflows in the narrowing");
        }

        [TestCase(typeof(ActorInfo), "20 01", TestName = "nested record as a varint")]
        [TestCase(typeof(ResultEntry), "0D 01 00 00 00", TestName = "uint32 as fixed32")]
        [TestCase(typeof(Point), "0A 01 02", TestName = "sint32 as length-delimited")]
        [TestCase(typeof(UserInfo), "10 05", TestName = "text as a varint")]
        [TestCase(typeof(MoveInfo), "20 05", TestName = "float as a varint")]
        public void WireTypesThatDoNotFitAreFormatErrors(Type type, string hex)
        {
            Assert.Throws<ProtoException>(() => Read(type, hex));
        }

        [Test]
        public void NestedRecordInGroupFormIsRead()
        {
            // ActorInfo field 4 as a group holding MoveInfo field 1 (a point 3, 0) and the angle 2.0.
            ActorInfo actor = Read<ActorInfo>("23 0A 04 08 06 10 00 25 00 00 00 40 24");
            Assert.AreEqual(3, actor.Move.Position.X);
            Assert.AreEqual(2f, actor.Move.Angle);
        }

        [Test]
        public void MessageIdHasTheNinetyOneIdentifiers()
        {
            var values = (int[])Enum.GetValues(typeof(MessageId));
            Assert.AreEqual(91, values.Length);
            Assert.AreEqual(1, values[0]);
            Assert.AreEqual(94, values[values.Length - 1]);
            CollectionAssert.DoesNotContain(values, 27);
            CollectionAssert.DoesNotContain(values, 39);
            CollectionAssert.DoesNotContain(values, 55);
        }

        [Test]
        public void OnlyExactClassesHaveKeys()
        {
            Assert.AreEqual(43, serializer.GetKey(typeof(RXSaveData_v1)));
            Assert.AreEqual(145, serializer.GetKey(typeof(RXSaveData_v1.PerStageInfo)));
            Assert.AreEqual(0, serializer.GetKey(typeof(MessageId)));
            Assert.AreEqual(-1, serializer.GetKey(typeof(DerivedPoint)));
            Assert.AreEqual(-1, serializer.GetKey(typeof(object)));
            var writer = new ProtoWriter();
            Assert.Throws<InvalidOperationException>(() => serializer.Serialize(101, new DerivedPoint(), writer),
                                                     "sub-type");
            Assert.AreEqual(0, writer.Length);
            var nested = new MoveInfo { Position = new DerivedPoint() };
            Assert.Throws<InvalidOperationException>(() => Hex(nested));
            Assert.Throws<InvalidOperationException>(() => Hex(new DerivedPoint()), "no key for the top-level class");
            Assert.Throws<InvalidOperationException>(() => Hex("text"));
            Assert.Throws<ArgumentNullException>(() => Hex(null));
        }

        [Test]
        public void ValueOfAnotherClassForAKeyIsAnInvalidCast()
        {
            Assert.Throws<InvalidCastException>(() => serializer.Serialize(101, new MoveInfo(), new ProtoWriter()));
            Assert.Throws<InvalidCastException>(
                () => serializer.Deserialize(101, new MoveInfo(), new ProtoReader(new byte[0], 0, 0)));
        }

        [TestCase(-1)]
        [TestCase(152)]
        [TestCase(44)]
        public void KeysWithoutATypeWriteAndReadNothing(int key)
        {
            var writer = new ProtoWriter();
            serializer.Serialize(key, new Point(), writer);
            Assert.AreEqual(0, writer.Length);
            var reader = new ProtoReader(new byte[] { 8, 1 }, 0, 2);
            Assert.IsNull(serializer.Deserialize(key, new Point(), reader));
            Assert.IsTrue(reader.HasMore, "nothing was read");
        }

        [Test]
        public void ReadingIntoARecordMergesAndAppends()
        {
            var character = new CharacterSave { Name = "kept", Level = 3 };
            character.NewItems.Add(1);
            int key = serializer.GetKey(typeof(CharacterSave));
            byte[] bytes = Bytes("60 09 C8 01 02 C8 01 03");
            object read = serializer.Deserialize(key, character, new ProtoReader(bytes, 0, bytes.Length));
            Assert.AreSame(character, read);
            Assert.AreEqual("kept", character.Name);
            Assert.AreEqual(9u, character.Level);
            CollectionAssert.AreEqual(new uint[] { 1, 2, 3 }, character.NewItems);
        }

        [Test]
        public void EachOwnerBuildsItsOwnTable()
        {
            var other = new MessageSerializer();
            Assert.AreEqual(serializer.GetKey(typeof(ItemInfo)), other.GetKey(typeof(ItemInfo)));
            Assert.AreEqual(143, other.GetKey(typeof(ItemInfo)));
        }
    }
}
