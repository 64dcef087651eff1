using System;
using System.Collections.Generic;
using System.Linq;
using qirn.Game;

namespace Morvask.Tests
{
    // The values of make_fixtures.py's cases, built with the client's records.
    public static partial class OracleCases
    {
        static OracleCases()
        {
            foreach (KeyValuePair<string, Func<object>> example in Examples)
                All.Add(example.Key, example.Value);
            foreach (Type record in RecordFiller.Records)
            {
                Type type = record;
                All.Add("filled_" + type.Name, () => RecordFiller.Fill(type));
                if (!UnwritableWhenNew.Contains(type))
                    All.Add("defaults_" + type.Name, () => Activator.CreateInstance(type));
            }
        }

        public static readonly Dictionary<string, Func<object>> All = new Dictionary<string, Func<object>> {
            { "point_negative", () => new Point { X = -1, Z = 5 } },
            { "point_extremes", () => new Point { X = int.MinValue, Z = int.MaxValue } },
            { "moveinfo_angle_only", () => new MoveInfo { Angle = 0f } },
            { "moveinfo_full", () => new MoveInfo { Position = new Point { X = 12, Z = -34 }, Position2 = new Point(),
                                                    Angle = -123.5f } },
            { "userinfo_full", () => User() },
            { "userinfo_empty", () => new UserInfo() },
            { "userinfo_long_texts",
              () => new UserInfo {
                  Name = string.Concat(Enumerable.Repeat("Long name ", 13)),
                  DeviceId = string.Concat(Enumerable.Repeat("\u00e9\u4e16", 30)) + "x",
              } },
            { "actorinfo_full", () => Actor() },
            { "itemoption_negative", () => new ItemOption { OptionName = 3, Value = -1, QuestPending = true } },
            { "dropiteminfo_options", () => DropEntry(true, 0).Item },
            { "itemdropentry_field3_zero", () => DropEntry(true, 0) },
            { "itemdropentry_field3_one", () => DropEntry(false, 1) },
            { "playercounter", () => new PlayerCounter { SkillId = 1001, Value = 1 } },
            { "playerinfo_minimal", () => new PlayerInfo { User = User(), Actor = Actor() } },
            { "playerinfo_full", () => PlayerFull() },
            { "roomlistreq_mode0", () => new RoomListReq { Mode = RoomMode.Value0 } },
            { "roomlistans_empty", () => new RoomListAns { Field1 = 1, Field3 = 25 } },
            { "roomlistans_rooms", () => RoomList() },
            { "roomlistans_many", () => ManyRooms() },
            { "resultentry_zeros", () => new ResultEntry() },
            { "iteminfo_full", () => ItemFull() },
            { "iteminfo_no_options", () => new ItemInfo { ItemType = 5, Count = 2 } },
            { "skillinfo", () => new SkillInfo { SkillId = 0, Level = 1, Field3 = true } },
            { "perstageinfo", () => new RXSaveData_v1.PerStageInfo { StageId = 14, BestGrade = Kind151.Value3,
                                                                     BestGradeMode3 = Kind151.Value2 } },
            { "statinfo", () => Stats() },
            { "pendingrecord_no_detail", () => new PendingRecord { Time = "t", Kind = Kind120.Skill, Sequence = 3 } },
            { "charactersave_empty", () => new CharacterSave { Name = "", Level = 1, Kind = 2, Slot = 3, OpenStage = 1,
                                                               InventorySize = 20, TowerKeys = 5 } },
            { "save_new",
              () => new RXSaveData_v1 { Field2 = 1, Currency = 500, SecondCurrency = 5, NextCharacterNumber = 1,
                                        NextRecordNumber = 1, NextItemNumber = 1, LastDayOfYear = 349 } },
            { "save_full", () => Save(3, 6) },
            { "save_large", () => Save(3, 200) },
        };

        public static ItemOption Option(int n)
        {
            return new ItemOption {
                OptionName = (uint)n,          Value = -n * 1000, QuestPending = n % 2 == 1, QuestId = (uint)(700 + n),
                QuestProgress = (uint)(n * 3),
            };
        }

        public static UserInfo User()
        {
            return new UserInfo {
                UserNo = 4242,         Name = "Tolvar", CharacterKind = 2,     Field4 = 17,
                Exp = (1UL << 40) + 3, Field6 = 5,      DeviceId = "DEV-0001", Language = LanguageCode.Japanese,
            };
        }

        public static ActorInfo Actor()
        {
            return new ActorInfo {
                Field1 = 350,
                Field2 = 120,
                Field3 = 9,
                Move = new MoveInfo { Position = new Point { X = -15, Z = 300 }, Position2 = new Point(),
                                      Angle = -123.5f },
            };
        }

        public static ItemDropEntry DropEntry(bool equipped, ulong field3)
        {
            var item = new DropItemInfo { ItemType = 900001, Count = 4, Field3 = 2, Field4 = 8, Field5 = 9 };
            item.Options.Add(Option(1));
            item.Options.Add(Option(2));
            return new ItemDropEntry { Equipped = equipped, Field3 = field3, Item = item };
        }

        static PlayerInfo PlayerFull()
        {
            var player = new PlayerInfo { User = User(), Actor = Actor(), TeamFlag = true, Ready = true };
            player.Items.Add(DropEntry(true, 0));
            player.Items.Add(DropEntry(false, 0));
            foreach (uint id in new uint[] { 0, 5, 300 })
                player.Skills.Add(new PlayerCounter { SkillId = id, Value = 1 });
            return player;
        }

        static RoomListAns RoomList()
        {
            var list = new RoomListAns { Field1 = 1, Field3 = 2, Field4 = 3 };
            list.Rooms.Add(new RoomInfo { Field1 = 10, Field2 = 2, Field3 = 4, Text = "Room \u2764",
                                          Mode = RoomMode.Value2, Flag = Kind106.Value1 });
            list.Rooms.Add(new RoomInfo { Field1 = 11, Mode = RoomMode.Value4 });
            return list;
        }

        static RoomListAns ManyRooms()
        {
            var list = new RoomListAns { Field1 = 7, Field3 = 40, Field4 = 1 };
            for (int n = 0; n < 40; n++)
            {
                list.Rooms.Add(new RoomInfo {
                    Field1 = (uint)(1000 + n),
                    Field2 = (uint)(n % 4),
                    Field3 = 4,
                    Field4 = (uint)(n * 37),
                    Text = "Tower of trials " + n,
                    Mode = (RoomMode)(n % 5),
                    Flag = (Kind106)(n % 2),
                });
            }
            return list;
        }

        static ItemInfo ItemFull()
        {
            var item =
                new ItemInfo { ItemType = 200017, Equipped = true,         Count = 1,      Field7 = 9, Field9 = 7,
                               Field11 = 8,       Serial = ulong.MaxValue, ItemNumber = 42 };
            item.Options.Add(Option(3));
            return item;
        }

        public static StatInfo Stats()
        {
            return new StatInfo {
                PlayStartCount = 1,  ModePlayStartCount = 8, TowerEntryCount = 15,    RoomGameStartCount = 22,
                BattleWinCount = 29, BattleLossCount = 36,   ShopSpendCategory7 = 43, ShopSpendCategory8 = 50,
                SkillSpend = 57,     EnchantSpend = 64,      ShopSpendOther = 71,     ShopSpendCategory9 = 78,
                ComposeSpend = 85,
            };
        }

        static ItemInfo Item(int n)
        {
            var item = new ItemInfo {
                ItemType = (uint)(100000 + n),   Equipped = n % 3 == 0,      Count = (uint)(n % 7 + 1),
                Field7 = (uint)(n % 10),         Field9 = (uint)(n * 11),    Field11 = (uint)(n * 13),
                Serial = (1UL << 40) + (ulong)n, ItemNumber = (uint)(n + 1),
            };
            for (int k = 0; k < n % 4; k++)
                item.Options.Add(Option(k));
            return item;
        }

        static CharacterSave Character(int slot, int items)
        {
            var c = new CharacterSave {
                BestRecordA = (uint)(slot * 10),
                BestRecordB = (uint)(slot * 12345),
                Name = "영웅 " + slot,
                Level = (uint)(30 + slot),
                Exp = (uint)(123456 + slot),
                Kind = (uint)(1 + slot % 2),
                Slot = (uint)slot,
                OpenStage = 12,
                ShopNotice = true,
                SkillNotice = slot == 2,
                CharacterNumber = (uint)slot,
                InventorySize = 60,
                TowerKeys = 5,
                Stats = Stats(),
            };
            for (int n = 0; n < items; n++)
                c.Items.Add(Item(n));
            for (int k = 0; k < 5; k++)
                c.Skills.Add(new SkillInfo { SkillId = (uint)k, Level = (uint)(k + 1), Field3 = k == 0 });
            for (int s = 1; s < 6; s++)
                c.Stages.Add(new RXSaveData_v1.PerStageInfo { StageId = (uint)s, BestGrade = (Kind151)(s % 4),
                                                              BestGradeMode3 = (Kind151)((s + 1) % 4) });
            c.NewItems.AddRange(new uint[] { 3, 1, 200 });
            c.NewSkills.Add(4);
            return c;
        }

        public static RXSaveData_v1 Save(int characters, int items)
        {
            var save = new RXSaveData_v1 {
                Field2 = 1,           Currency = 3999999999,
                SecondCurrency = 77,  NextCharacterNumber = (uint)(characters + 1),
                NextRecordNumber = 6, NextItemNumber = (uint)(items + 1),
                LastDayOfYear = 366,  ThirdCurrency = 12,
                LinkOpened = true,
            };
            for (int slot = 1; slot <= characters; slot++)
                save.Characters.Add(Character(slot, items));
            save.PendingRecords.Add(new PendingRecord {
                Time = "2026-12-15 20:30:00",
                Kind = Kind120.Continue,
                CharacterNumber = 1,
                CharacterKind = 2,
                Level = 31,
                Sequence = 4,
                ContinueDetail = new ContinueRecordInfo { StageNumber = 7, PlayMode = 3 },
            });
            save.PendingRecords.Add(new PendingRecord {
                Time = "",
                Kind = Kind120.Skill,
                CharacterNumber = 2,
                CharacterKind = 1,
                Level = 32,
                Sequence = 5,
                SkillDetail = new SkillRecordInfo { SkillId = 9, SkillLevel = 2, PaidWithSecondCurrency = true },
            });
            return save;
        }

        public static IEnumerable<string> Names
        {
            get {
                return All.Keys.OrderBy(n => n);
            }
        }
    }
}
