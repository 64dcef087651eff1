using System;
using System.Collections.Generic;
using System.IO;
using qirn.Game;
using qirn.Shop;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Every record against Google's encoding of the same values: written byte for byte the same,
    // and Google's bytes read back into what writes those bytes again.
    [TestFixture]
    public class OracleTests
    {
        readonly MessageSerializer serializer = new MessageSerializer();

        static IEnumerable<string> Cases
        {
            get {
                return OracleCases.Names;
            }
        }

        static IEnumerable<string> Arrivals
        {
            get {
                return OracleCases.Arrivals.Keys;
            }
        }

        byte[] Write(object value)
        {
            var stream = new MemoryStream();
            serializer.Serialize(stream, value);
            return stream.ToArray();
        }

        T Read<T>(byte[] bytes)
            where T : class { return (T)serializer.Deserialize(new MemoryStream(bytes), null, typeof(T)); }

        [TestCaseSource("Cases")]
        public void WritesGooglesBytes(string name)
        {
            byte[] expected = Fixtures.Read(name);
            byte[] written = Write(OracleCases.All[name]());
            Assert.AreEqual(Fixtures.Hex(expected), Fixtures.Hex(written));
        }

        [TestCaseSource("Cases")]
        public void ReadsGooglesBytes(string name)
        {
            byte[] google = Fixtures.Read(name);
            object value = serializer.Deserialize(new MemoryStream(google), null, OracleCases.All[name]().GetType());
            Assert.AreEqual(Fixtures.Hex(google), Fixtures.Hex(Write(value)));
        }

        [Test]
        public void ReadValuesAreTheValuesGoogleWrote()
        {
            RXSaveData_v1 save = Read<RXSaveData_v1>(Fixtures.Read("save_full"));
            Assert.AreEqual(3999999999u, save.Currency);
            Assert.IsTrue(save.LinkOpened);
            Assert.AreEqual(3, save.Characters.Count);
            CharacterSave second = save.Characters[1];
            Assert.AreEqual("영웅 2", second.Name);
            Assert.AreEqual(6, second.Items.Count);
            Assert.AreEqual((1UL << 40) + 5, second.Items[5].Serial);
            Assert.AreEqual(-2000, second.Items[3].Options[2].Value);
            CollectionAssert.AreEqual(new uint[] { 3, 1, 200 }, second.NewItems);
            Assert.AreEqual(Kind151.Value2, second.Stages[0].BestGradeMode3);
            Assert.AreEqual(85u, second.Stats.ComposeSpend);
            Assert.IsNull(save.PendingRecords[0].SkillDetail);
            Assert.AreEqual(7u, save.PendingRecords[0].ContinueDetail.StageNumber);
            Assert.AreEqual("", save.PendingRecords[1].Time);

            Point point = Read<Point>(Fixtures.Read("point_extremes"));
            Assert.AreEqual(int.MinValue, point.X);
            Assert.AreEqual(int.MaxValue, point.Z);
            Assert.AreEqual(-123.5f, Read<MoveInfo>(Fixtures.Read("moveinfo_full")).Angle);
            Assert.AreEqual(ulong.MaxValue, Read<ItemInfo>(Fixtures.Read("iteminfo_full")).Serial);
            Assert.AreEqual("Room \u2764", Read<RoomListAns>(Fixtures.Read("roomlistans_rooms")).Rooms[0].Text);
        }

        [Test]
        public void PackedListsAppendToRepeatedOnesAndWriteBackRepeated()
        {
            CharacterSave character = Read<CharacterSave>(Fixtures.Read("charactersave_packed_lists"));
            CollectionAssert.AreEqual(new uint[] { 7, 300, 0, 4000000000 }, character.NewItems);
            CollectionAssert.AreEqual(new uint[] { 1, 2, 9 }, character.NewSkills);
            var repeated = new CharacterSave();
            repeated.NewItems.AddRange(character.NewItems);
            repeated.NewSkills.AddRange(character.NewSkills);
            Assert.AreEqual(Fixtures.Hex(Write(repeated)), Fixtures.Hex(Write(character)));
        }

        [Test]
        public void ConcatenatedEncodingsMergeAsGoogleMergesThem()
        {
            PlayerInfo merged = Read<PlayerInfo>(Fixtures.Read("playerinfo_concatenated"));
            Assert.AreEqual(Fixtures.Hex(Fixtures.Read("playerinfo_merged")), Fixtures.Hex(Write(merged)));
            Assert.AreEqual("Second", merged.User.Name);
            Assert.AreEqual(4242u, merged.User.UserNo, "fields the second part lacks stay");
            Assert.AreEqual(-15, merged.Actor.Move.Position.X);
            Assert.AreEqual(-7, merged.Actor.Move.Position.Z);
            Assert.AreEqual(2, merged.Skills.Count);
        }

        [Test]
        public void UnknownFieldsOfEveryWireTypeAreSkippedAndNotWrittenBack()
        {
            RXSaveData_v1 save = Read<RXSaveData_v1>(Fixtures.Read("save_with_unknown_fields"));
            Assert.AreEqual(Fixtures.Hex(Fixtures.Read("save_full")), Fixtures.Hex(Write(save)));
        }
        [TestCaseSource("Arrivals")]
        public void RecordsArrivingInPiecesReadAsGoogleReadsThem(string name)
        {
            object read = serializer.Deserialize(new MemoryStream(Fixtures.Read(name + "_wire")), null,
                                                 OracleCases.Arrivals[name]);
            Assert.AreEqual(Fixtures.Hex(Fixtures.Read(name + "_read")), Fixtures.Hex(Write(read)));
        }

        [Test]
        public void ListsInPiecesKeepTheirArrivalOrder()
        {
            var spawn = Read<ActorSpawnListNotify>(Fixtures.Read("actorspawnlist_interleaved_wire"));
            CollectionAssert.AreEqual(new uint[] { 1, 2, 3 }, spawn.Actors.ConvertAll(a => a.Field3));
            CollectionAssert.AreEqual(new uint[] { 7, 8 }, spawn.Effects.ConvertAll(e => e.ItemType));

            var updates = Read<ActorUpdateList>(Fixtures.Read("actorupdatelist_packed_mixed_wire"));
            CollectionAssert.AreEqual(new uint[] { 1, 2, 3 }, updates.ActorIds);
            CollectionAssert.AreEqual(new[] { -1, 5, -70000, int.MinValue }, updates.IntValues);
            CollectionAssert.AreEqual(new[] { true, false, true }, updates.Flags);
            CollectionAssert.AreEqual(new uint[] { 7, 8, 4000000000 }, updates.UintValues);

            CollectionAssert.AreEqual(
                new[] { "first", "", "third" },
                Read<SessionLoginAns>(Fixtures.Read("sessionloginans_texts_around_number_wire")).Texts);

            var hits = Read<HitAns>(Fixtures.Read("hitans_targets_around_fields_wire"));
            Assert.AreEqual(2u, hits.AttackerId);
            Assert.AreEqual(-5, hits.Targets[0].Damage);
            Assert.AreEqual(150u, hits.Targets[1].EffectParam3);

            RankEntry own = Read<RankRangeAns>(Fixtures.Read("rankrangeans_own_twice_wire")).Own;
            Assert.AreEqual(8u, own.Rank, "the second occurrence updates the fields it carries");
            Assert.AreEqual("me", own.Name);
            Assert.AreEqual(5UL << 32, own.Score);

            List<ServerInfo> servers = Read<LoginAns>(Fixtures.Read("loginans_servers_twice_wire")).Servers.Servers;
            CollectionAssert.AreEqual(new[] { "a", "b" }, servers.ConvertAll(e => e.Host), "the merged list appends");
        }

        // Not through the client's writer: Google's bytes read into the very values that were filled.
        [Test]
        public void FilledRecordsReadIntoTheirValues()
        {
            foreach (Type record in RecordFiller.Records)
            {
                object read =
                    serializer.Deserialize(new MemoryStream(Fixtures.Read("filled_" + record.Name)), null, record);
                AssertSameValues(RecordFiller.Fill(record), read, record.Name);
            }
        }

        static void AssertSameValues(object expected, object actual, string path)
        {
            if (expected == null || actual == null || expected is string || expected.GetType().IsValueType)
            {
                Assert.AreEqual(expected, actual, path);
                return;
            }
            var list = expected as System.Collections.IList;
            if (list != null)
            {
                var other = (System.Collections.IList)actual;
                Assert.AreEqual(list.Count, other.Count, path + " count");
                for (int i = 0; i < list.Count; i++)
                    AssertSameValues(list[i], other[i], path + "[" + i + "]");
                return;
            }
            Assert.AreEqual(expected.GetType(), actual.GetType(), path);
            foreach (var property in expected.GetType().GetProperties())
                AssertSameValues(property.GetValue(expected, null), property.GetValue(actual, null),
                                 path + "." + property.Name);
        }

        [Test]
        public void RecordsHoldingNoResultCannotBeWrittenNew()
        {
            foreach (Type record in OracleCases.UnwritableWhenNew)
                Assert.Throws<MessageSerialization.ProtoException>(() => Write(Activator.CreateInstance(record)),
                                                                   record.Name);
        }
    }
}
