using System;
using System.Collections.Generic;
using System.Linq;
using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using Category = TolvarItemDef.ItemCategory;
using eRaceID = TolvarRaceContext.eRaceID;
using ItemType = TolvarItemDef.ItemType;
using OptionName = TolvarItemDef.ItemData.OptionName;

namespace Morvask.Tests
{
    [TestFixture]
    public class LevelTableTests
    {
        [TestCase(0u, 1)]
        [TestCase(1299u, 1)]
        [TestCase(1300u, 2)]
        [TestCase(2904453u, 39)]
        [TestCase(2904454u, 40)]
        [TestCase(3068800u, 40)]
        [TestCase(4294967295u, 40)]
        public void ExperienceGivesLevel(uint exp, int level)
        {
            Assert.AreEqual(level, LevelTable.GetLevelForExp(exp));
        }

        [Test]
        public void RangesCoverTheLadderWithoutGaps()
        {
            uint first = 7, last = 9;
            Assert.IsFalse(LevelTable.GetExpRange(0, ref first, ref last));
            Assert.IsFalse(LevelTable.GetExpRange(41, ref first, ref last));
            Assert.AreEqual(7u, first);
            Assert.AreEqual(9u, last);
            uint expected = 0;
            for (int level = 1; level <= LevelTable.GetMaxLevel(); level++)
            {
                Assert.IsTrue(LevelTable.GetExpRange(level, ref first, ref last));
                Assert.AreEqual(expected, first, "level " + level);
                Assert.AreEqual(level, LevelTable.GetLevelForExp(first));
                Assert.AreEqual(level, LevelTable.GetLevelForExp(last));
                expected = last + 1;
            }
            Assert.AreEqual(2904454u, first);
            Assert.AreEqual(3068799u, last);
        }

        [TestCase(eRaceID.R_Warrior, 1, 350, 30)]
        [TestCase(eRaceID.R_Warrior, 17, 990, 190)]
        [TestCase(eRaceID.R_Warrior, 18, 1030, 200)]
        [TestCase(eRaceID.R_Warrior, 40, 1910, 200)]
        [TestCase(eRaceID.R_Ranger, 10, 245, 185)]
        [TestCase(eRaceID.R_Ranger, 11, 250, 200)]
        [TestCase(eRaceID.R_Mage, 40, 395, 200)]
        [TestCase(eRaceID.R_None, 12, 0, 0)]
        [TestCase(eRaceID.R_Goblin, 40, 0, 0)]
        public void GrowthGivesMaxima(eRaceID race, int level, int health, int energy)
        {
            Assert.AreEqual(health, LevelTable.GetMaxHealth(race, level));
            Assert.AreEqual(energy, LevelTable.GetMaxEnergy(race, level));
            Assert.AreSame(LevelTable.GetRaceGrowth(race), LevelTable.GetRaceGrowth(race));
        }
    }

    [TestFixture]
    public class SkillTableTests
    {
        [Test]
        public void ActiveRanksAndTheirErrors()
        {
            ActiveSkillRank rank = SkillTable.GetSkillData(eRaceID.R_Warrior, 3, 1);
            Assert.AreEqual(6, rank.RequiredLevel);
            Assert.AreEqual(283, rank.DamagePercent);
            Assert.AreEqual(1.1f, rank.StepFactor);
            using (var log = new LogCapture())
            {
                Assert.IsNull(SkillTable.GetSkillData(eRaceID.R_Warrior, 2, 5));
                Assert.IsNull(SkillTable.GetSkillData(eRaceID.R_Ranger, 0, 1));
                Assert.IsNull(SkillTable.GetPassiveLevel(1004, 0));
                Assert.IsNull(SkillTable.GetPassiveLevel(1004, 11));
                Assert.AreEqual(4, log.ErrorLines.Length);
                StringAssert.Contains("5", log.ErrorLines[0]);
                StringAssert.Contains("R_Ranger", log.ErrorLines[1]);
            }
        }

        [Test]
        public void PassiveLevelsCarryOnlyTheirOwnBonus()
        {
            PassiveSkillLevel row = SkillTable.GetPassiveLevel(1004, 10);
            Assert.AreEqual(500, row.Bonus1004);
            Assert.AreEqual(0, row.Price);
            Assert.AreEqual(9, row.SecondPrice);
            Assert.AreEqual(5.0f, SkillTable.GetPassiveLevel(1001, 10).Bonus1001Factor);
            Assert.AreEqual(2, SkillTable.GetPassiveLevel(1001, 1).Bonus1001);
            Assert.AreEqual(1500, SkillTable.GetPassiveLevel(1001, 1).Price);
            Assert.AreEqual(0, SkillTable.GetPassiveLevel(1001, 1).Bonus1004);
        }

        [TestCase(1, 0)]
        [TestCase(2, 1)]
        [TestCase(3, 2)]
        [TestCase(4, 3)]
        [TestCase(5, -1)]
        public void DefaultSkillPerButton(int button, int skill)
        {
            Assert.AreEqual(skill, SkillTable.FindDefaultSkillForButton(eRaceID.R_Warrior, button));
            Assert.AreEqual(-1, SkillTable.FindDefaultSkillForButton(eRaceID.R_Ranger, button));
        }

        [Test]
        public void FillingTwiceRebuilds()
        {
            SkillTable.Fill();
            SkillTable.Fill();
            Assert.AreEqual(1, SkillTable.ActiveGroups.Count);
            Assert.AreEqual(24, SkillTable.ActiveGroups[0].Ranks.Count);
            Assert.AreEqual(120, SkillTable.PassiveLevels.Count);
            Assert.AreEqual(1008, SkillTable.PassiveLevels[0].SkillId);
            Assert.AreEqual(1007, SkillTable.PassiveLevels[119].SkillId);
        }
    }

    [TestFixture]
    public class ItemTableTests
    {
        // (category, grade): Min, Max, MinLevel, Price and Level ranges and the option counts that rows
        // of that kind hold.
        static readonly Dictionary<string, int[][]> Ranges = new Dictionary<string, int[][]> {
            { "0,0", new[] { new[] { 5, 464 }, new[] { 10, 537 }, new[] { 1, 36 }, new[] { 2, 37 }, new[] { 2, 37 },
                             new[] { 0 } } },
            { "0,1", new[] { new[] { 22, 511 }, new[] { 29, 531 }, new[] { 2, 37 }, new[] { 40, 390 }, new[] { 4, 39 },
                             new[] { 2, 3, 4 } } },
            { "0,2", new[] { new[] { 113, 807 }, new[] { 128, 921 }, new[] { 0, 40 }, new[] { 300, 900 },
                             new[] { 13, 37 }, new[] { 3, 4 } } },
            { "0,3", new[] { new[] { 878, 1004 }, new[] { 1023, 1488 }, new[] { 0, 0 }, new[] { 1260, 1350 },
                             new[] { 37, 37 }, new[] { 6 } } },
            { "1,0", new[] { new[] { 1, 187 }, new[] { 1, 206 }, new[] { 0, 35 }, new[] { 1, 36 }, new[] { 1, 36 },
                             new[] { 0 } } },
            { "1,1", new[] { new[] { 10, 197 }, new[] { 11, 216 }, new[] { 3, 36 }, new[] { 50, 380 }, new[] { 5, 38 },
                             new[] { 2, 6 } } },
            { "1,2", new[] { new[] { 70, 324 }, new[] { 76, 357 }, new[] { 0, 27 }, new[] { 300, 870 },
                             new[] { 13, 37 }, new[] { 4 } } },
            { "1,3", new[] { new[] { 281, 357 }, new[] { 294, 393 }, new[] { 0, 0 }, new[] { 1110, 1290 },
                             new[] { 37, 37 }, new[] { 6 } } },
            { "3,0", new[] { new[] { 1, 124 }, new[] { 1, 137 }, new[] { 0, 34 }, new[] { 1, 35 }, new[] { 1, 35 },
                             new[] { 0 } } },
            { "3,1", new[] { new[] { 5, 130 }, new[] { 6, 144 }, new[] { 2, 35 }, new[] { 40, 370 }, new[] { 4, 37 },
                             new[] { 7 } } },
            { "3,2", new[] { new[] { 42, 216 }, new[] { 48, 238 }, new[] { 0, 27 }, new[] { 280, 840 },
                             new[] { 13, 37 }, new[] { 5 } } },
            { "3,3", new[] { new[] { 177, 238 }, new[] { 190, 262 }, new[] { 0, 0 }, new[] { 1100, 1260 },
                             new[] { 37, 42 }, new[] { 4, 5, 6 } } },
            { "4,1", new[] { new[] { 5, 130 }, new[] { 6, 144 }, new[] { 2, 35 }, new[] { 40, 370 }, new[] { 4, 37 },
                             new[] { 5 } } },
            { "4,2", new[] { new[] { 42, 216 }, new[] { 48, 238 }, new[] { 0, 27 }, new[] { 280, 840 },
                             new[] { 13, 37 }, new[] { 3 } } },
        };

        static readonly Dictionary<Category, OptionName[]> Kinds = new Dictionary<Category, OptionName[]> {
            { Category.Weapon, new[] { 0, 1, 2, 3, 4, 8, 10, 11, 12 }.Select(k => (OptionName)k).ToArray() },
            { Category.Helmet, new[] { 0, 1, 6, 10, 11, 12 }.Select(k => (OptionName)k).ToArray() },
            { Category.Armour, new[] { 0, 1, 6, 10, 11, 12 }.Select(k => (OptionName)k).ToArray() },
            { Category.Gloves, new[] { 0, 1, 3, 4, 10, 11, 12 }.Select(k => (OptionName)k).ToArray() },
            { Category.Boots, new[] { 0, 1, 10, 11, 12 }.Select(k => (OptionName)k).ToArray() },
        };

        static readonly float[] Speeds = { 0.85f, 0.88f, 0.91f, 1.0f, 1.1f, 1.11f, 1.12f };

        static int[][] RangeOf(int category, int grade)
        {
            int[][] range;
            if (Ranges.TryGetValue(category + "," + grade, out range))
                return range;
            // Categories 2 and 4 share the ranges of 1 and 3 where nothing else is said.
            return Ranges[(category - 1) + "," + grade];
        }

        [Test]
        public void EveryEquipmentRowIsInItsRange()
        {
            var rows = ItemDataTable.Rows().Where(r => r.IsWeapon() || r.IsArmor()).ToList();
            Assert.AreEqual(161, rows.Count);
            foreach (TolvarItemDef.ItemData row in rows)
            {
                string what = row.Type.ToString();
                int[][] range = RangeOf((int)row.Category, row.Grade);
                Assert.That(row.ValueRange.Min, Is.InRange(range[0][0], range[0][1]), what);
                Assert.That(row.ValueRange.Max, Is.InRange(range[1][0], range[1][1]), what);
                Assert.That(row.ValueRange.Min, Is.LessThanOrEqualTo(row.ValueRange.Max), what);
                Assert.That(row.Requirement.MinLevel, Is.InRange(range[2][0], range[2][1]), what);
                Assert.That(row.Price, Is.InRange(range[3][0], range[3][1]), what);
                Assert.That(row.Level, Is.InRange(range[4][0], range[4][1]), what);
                Assert.Contains(row.Options.Count, range[5], what);
                Assert.That(row.Options.Keys, Is.SubsetOf(Kinds[row.Category]), what);
                Assert.AreEqual(1, row.Requirement.CharacterKind, what);
                Assert.AreEqual(1, row.StackLimit, what);
                Assert.IsFalse(row.Usable, what);
                Assert.IsTrue(row.Tradeable, what);
                Assert.AreEqual(row.Grade >= 1, row.Enchantable, what);
                if (row.IsWeapon())
                    Assert.Contains(row.SpeedFactor, Speeds, what);
                else
                    Assert.AreEqual(0f, row.SpeedFactor, what);
                int number = (int)row.Type;
                Assert.AreEqual((int)row.Category, number / 10000 % 10, what);
                Assert.AreEqual("item_" + number, row.Key, what);
            }
        }

        [Test]
        public void GradeCountsPerCategory()
        {
            var counts = ItemDataTable.Rows()
                             .Where(r => r.IsWeapon() || r.IsArmor())
                             .GroupBy(r => (int)r.Category * 10 + r.Grade)
                             .ToDictionary(g => g.Key, g => g.Count());
            Assert.AreEqual(new[] { 23, 22, 9, 3 }, new[] { counts[0], counts[1], counts[2], counts[3] });
            for (int category = 1; category <= 4; category++)
                Assert.AreEqual(new[] { 9, 8, 6, 3 },
                                Enumerable.Range(0, 4).Select(g => counts[category * 10 + g]).ToArray());
        }

        [Test]
        public void TheTableHoldsItsRowsInFillOrder()
        {
            List<TolvarItemDef.ItemData> rows = ItemDataTable.Rows().ToList();
            Assert.AreEqual(196, rows.Count);
            Assert.AreEqual(ItemType.Item900001, rows[0].Type);
            Assert.AreEqual(ItemType.Item950010, rows[22].Type);
            Assert.AreEqual(ItemType.Item100000, rows[35].Type);
            Assert.AreEqual(ItemType.Item142090, rows[195].Type);
            Assert.AreEqual(196, rows.Select(r => r.Key).Distinct().Count());
            Assert.That(rows.Select(r => r.SubKey), Is.All.EqualTo(""));
            Assert.AreEqual(1, rows.Where(r => r.IsWeapon()).Select(r => r.GroupKey).Distinct().Count());
            var gold = new[] { 900003, 900004, 900023, 900024, 900025, 900026 }
                           .Select(t => ItemDataTable.GetItemData((ItemType)t).GroupKey)
                           .Distinct();
            Assert.AreEqual(1, gold.Count());
        }

        [TestCase(100000, 5f, 10f, 1, 2, 0, 2, 1.0f, "")]
        [TestCase(101032, 76f, 94f, 12, 140, 1, 14, 0.85f, "0=50 3=50 4=250 10=10")]
        [TestCase(103100, 878f, 1488f, 0, 1260, 3, 37, 0.91f, "0=220 2=50 3=110 4=800 8=100 10=15")]
        [TestCase(142090, 216f, 238f, 0, 820, 2, 37, 0f, "0=85 1=55 12=40")]
        [TestCase(952004, 0f, 0f, 0, 1230, 3, 40, 0f, "0=200 1=103 2=107 5=70 6=70")]
        public void TellingRows(int type, float min, float max, int minLevel, int price, int grade, int level,
                                float speed, string options)
        {
            TolvarItemDef.ItemData row = ItemDataTable.GetItemData((ItemType)type);
            Assert.AreEqual(new object[] { min, max, minLevel, price, grade, level, speed },
                            new object[] { row.ValueRange.Min, row.ValueRange.Max, row.Requirement.MinLevel, row.Price,
                                           row.Grade, row.Level, row.SpeedFactor });
            Assert.AreEqual(options, string.Join(" ", row.Options.Select(o => (int)o.Key + "=" + o.Value)));
        }

        [Test]
        public void OtherRows()
        {
            Assert.IsNull(ItemDataTable.GetItemData(0));
            Assert.IsNull(ItemDataTable.GetItemData((ItemType)100001));
            Assert.IsNull(ItemDataTable.GetItemData((ItemType)900008));
            TolvarItemDef.ItemData effect = ItemDataTable.GetItemData(ItemType.Item900903);
            Assert.AreEqual(0f, effect.ValueRange.Max);
            Assert.AreEqual(30f, effect.EffectDuration);
            Assert.AreEqual(new[] { ItemType.Item900906 },
                            ItemDataTable.Rows().Where(r => r.EffectDuration == 600).Select(r => r.Type).ToArray());
            Assert.AreEqual(40, ItemDataTable.GetItemData(ItemType.Item102081).Requirement.MinLevel);
            foreach (TolvarItemDef.ItemData accessory in ItemDataTable.Rows().Where(r => r.IsAccessory()))
            {
                Assert.IsFalse(accessory.Enchantable);
                Assert.AreEqual(0, accessory.Requirement.CharacterKind);
                Assert.That(accessory.Options.Count, Is.GreaterThan(0));
            }
            Assert.That(ItemDataTable.Rows().Where(r => r.Category == Category.TimedEffect).Select(r => r.StackLimit),
                        Is.All.EqualTo(0));
            Assert.That(ItemDataTable.Rows().Where(r => r.Category == Category.SpecialSingle).Select(r => r.StackLimit),
                        Is.All.EqualTo(1));
            Assert.AreEqual(new[] { ItemType.Item900006, ItemType.Item900007 },
                            ItemDataTable.Rows().Where(r => r.SpecialFlag).Select(r => r.Type).ToArray());
        }
    }

    [TestFixture]
    public class ItemOperationTests
    {
        [TestCase(0, true, false, false, true)]
        [TestCase(1, false, true, false, true)]
        [TestCase(4, false, true, false, true)]
        [TestCase(5, false, false, true, true)]
        [TestCase(6, false, false, false, false)]
        [TestCase(-1, false, false, false, false)]
        public void CategoryTests(int category, bool weapon, bool armour, bool accessory, bool equipment)
        {
            var c = (Category)category;
            Assert.AreEqual(new[] { weapon, armour, accessory, equipment },
                            new[] { TolvarItemDef.ItemData.IsWeapon(c), TolvarItemDef.ItemData.IsArmor(c),
                                    TolvarItemDef.ItemData.IsAccessory(c), TolvarItemDef.ItemData.IsEquipment(c) });
        }

        [TestCase(0, 900020)]
        [TestCase(20, 900020)]
        [TestCase(21, 900021)]
        [TestCase(30, 900021)]
        [TestCase(31, 900022)]
        public void EnchantMaterialByLevel(int level, int material)
        {
            var data = new TolvarItemDef.ItemData { Level = level };
            Assert.AreEqual((ItemType)material, data.GetEnchantMaterial());
        }

        [Test]
        public void OptionSlotsAndElementsAndMidValue()
        {
            var data = new TolvarItemDef.ItemData { Grade = 3, ValueRange = new TolvarItemDef.ItemValueRange(5, 10) };
            for (int k = 0; k < 4; k++)
                data.Options.Add((OptionName)k, 1);
            Assert.AreEqual(4, data.GetOptionSlotCount());
            data.Grade = 1;
            data.Options.Add(OptionName.ExpBonus, 1);
            Assert.AreEqual(2, data.GetOptionSlotCount());
            data.Grade = 0;
            Assert.AreEqual(0, data.GetOptionSlotCount());
            Assert.AreEqual(7.5f, data.GetMidValue());
            Assert.AreEqual(1, data.GetDefenseOption());
            Assert.AreEqual(0, data.GetElement3Option());

            var options = new List<ItemOption> { new ItemOption { OptionName = 3 }, new ItemOption { OptionName = 11 },
                                                 new ItemOption { OptionName = 10 } };
            Assert.AreEqual(OptionName.Element2, data.GetElementOption(options));
            Assert.AreEqual(TolvarItemDef.ItemData.NoElement, data.GetElementOption(new List<ItemOption>()));
        }

        [TestCase(OptionName.CriticalChance, 25, false, "2.5%")]
        [TestCase(OptionName.Element1, 1530, true, "+30%")]
        [TestCase(OptionName.Element1, 1530, false, "+1530")]
        [TestCase(OptionName.EnergyRegen, 150, false, "+1.5")]
        [TestCase(OptionName.MaxHealth, 40, false, "+40")]
        public void OptionTextShowsTheScaledValue(OptionName kind, int value, bool weapon, string ending)
        {
            StringAssert.EndsWith(ending, TolvarItemDef.ItemData.GetOptionText(kind, value, weapon));
        }

        [Test]
        public void OptionTextOfAnUnknownKindIsEmpty()
        {
            Assert.AreEqual("", TolvarItemDef.ItemData.GetOptionText((OptionName)13, 5, false));
        }

        [Test]
        public void EnchantAndComposition()
        {
            TolvarItemDef.ItemData plain = ItemDataTable.GetItemData(ItemType.Item100000);
            TolvarItemDef.ItemData graded = ItemDataTable.GetItemData(ItemType.Item101010);
            TolvarItemDef.ItemData best = ItemDataTable.GetItemData(ItemType.Item113090);
            Assert.AreEqual(0, ItemEnchantTable.GetMaxEnchantLevel(plain.Type));
            Assert.AreEqual(4, ItemEnchantTable.GetMaxEnchantLevel(graded.Type));
            Assert.AreEqual(7, ItemEnchantTable.GetMaxEnchantLevel(best.Type));
            Assert.AreEqual(0, ItemEnchantTable.GetMaxEnchantLevel((ItemType)12345));
            Assert.IsFalse(plain.CanEnchant(0));
            Assert.IsTrue(graded.CanEnchant(3));
            Assert.IsFalse(graded.CanEnchant(4));
            Assert.AreEqual(20, ItemEnchantTable.GetEnchantStep(ItemType.Item102041, 7).Rate);
            Assert.IsNull(ItemEnchantTable.GetEnchantStep(ItemType.Item102041, 8));
            Assert.IsNull(ItemEnchantTable.GetEnchantStep(ItemType.Item102041, 0));
            Assert.IsNull(ItemEnchantTable.GetEnchantStep(plain.Type, 1));

            Assert.AreEqual(ItemType.Item900021,
                            (ItemType)ItemCompositionTable.GetComposition(ItemType.Item900020).Result);
            Assert.IsNull(ItemCompositionTable.GetComposition(ItemType.Item900022));
            Assert.IsNull(ItemCompositionTable.GetComposition(ItemType.Item100000));
            Assert.IsTrue(ItemDataTable.GetItemData(ItemType.Item900021).CanCompose());
        }

        // The prices a float32 computation in Python (struct) gives for these rows.
        [TestCase(1, 1u, 4, 109u, 2u)]
        [TestCase(2, 1u, 17, 164u, 2u)]
        [TestCase(1, 4u, 39, 4150u, 42u)]
        [TestCase(3, 7u, 37, 5462u, 55u)]
        [TestCase(3, 7u, 42, 7038u, 71u)]
        public void EnchantPrices(int grade, uint step, int itemLevel, uint cost, uint secondCost)
        {
            TolvarItemDef.ItemEnchantData row =
                ItemEnchantTable.GetEnchantStep(ItemDataTable.Rows().First(r => r.IsWeapon() && r.Grade == grade).Type,
                                                step);
            Assert.AreEqual(cost, row.GetCost(itemLevel));
            Assert.AreEqual(secondCost, row.GetSecondCost(itemLevel));
        }

        [Test]
        public void QuestRows()
        {
            Assert.IsNull(ItemQuestTable.GetQuest(0));
            Assert.IsNull(ItemQuestTable.GetQuest(28));
            TolvarItemDef.ItemQuestData quest = ItemQuestTable.GetQuest(23);
            Assert.AreEqual(7, quest.Kind);
            Assert.AreEqual(1000, quest.Count);
            Assert.IsNull(quest.Targets);
            Assert.AreEqual(new[] { 90, 91, 100, 101 }, ItemQuestTable.GetQuest(26).Targets);
        }
    }
}
