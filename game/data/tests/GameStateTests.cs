using System.Linq;
using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests
{
    [TestFixture]
    public class GameStateTests : DataFolderFixture
    {
        static void Clean()
        {
            GameState.WriteSaveFile();
            Assert.IsFalse(GameState.IsDirty());
        }

        [Test]
        public void CharactersAreAddedSelectedAndDeleted()
        {
            GameState.ResetSaveDefaults();
            Assert.IsTrue(GameState.AddCharacter(7, eRaceID.R_Warrior, "Ada"));
            Assert.IsTrue(GameState.IsDirty());
            Assert.IsTrue(GameState.AddCharacter(8, eRaceID.R_Ranger, "Bo"));
            Assert.IsFalse(GameState.AddCharacter(7, eRaceID.R_Ranger, "again"));
            using (var log = new LogCapture())
            {
                Assert.IsFalse(GameState.AddCharacter(9, eRaceID.R_Mage, "Cy"));
                Assert.AreEqual(1, log.ErrorLines.Length);
            }
            Assert.AreEqual(2, GameState.GetCharacterCount());

            CharacterSave ada = GameState.FindCharacter(7);
            Assert.AreEqual(new uint[] { 100000, 110000, 120000, 130000, 140000 },
                            ada.Items.Select(i => i.ItemType).ToArray());
            Assert.That(ada.Items.Select(i => i.Equipped), Is.All.True);
            Assert.AreEqual(5u, ada.Items[0].Field9);
            Assert.AreEqual(10u, ada.Items[0].Field11);
            Assert.AreEqual(0u, ada.Items[0].ItemNumber);
            Assert.AreEqual(1, ada.Skills.Count);
            Assert.IsTrue(ada.Skills[0].Field3);
            Assert.AreEqual(new uint[] { 1, 0, 1, 5, 20, 1 }, new[] { ada.Level, ada.Exp, ada.OpenStage, ada.TowerKeys,
                                                                      ada.InventorySize, ada.CharacterNumber });
            CharacterSave bo = GameState.FindCharacter(8);
            Assert.AreEqual(0, bo.Items.Count);
            Assert.AreEqual(0, bo.Skills.Count);
            Assert.AreSame(bo, GameState.FindCharacterByNumber(2));

            Assert.IsNull(GameState.GetCurrentCharacter());
            Assert.IsTrue(GameState.SelectCharacter(7));
            Assert.AreEqual(eRaceID.R_Warrior, GameState.GetCharacterKind());
            Assert.IsFalse(GameState.SelectCharacter(99));
            Assert.AreEqual(7u, GameState.GetCurrentCharacterId());
            Assert.AreSame(ada.Items[1], GameState.FindItem(110000));

            // Deleting does not give the creation number back.
            Assert.IsTrue(GameState.DeleteCharacter(7));
            Assert.IsNull(GameState.GetCurrentCharacter());
            Assert.AreEqual(0u, GameState.GetCurrentCharacterId());
            Assert.IsFalse(GameState.DeleteCharacter(7));
            Assert.IsTrue(GameState.AddCharacter(7, eRaceID.R_Ranger, "Di"));
            Assert.AreEqual(3u, GameState.FindCharacter(7).CharacterNumber);
        }

        [TestCase(4000000000u, 4000000000u)]
        [TestCase(4000000001u, 0u)]
        [TestCase(0u, 0u)]
        public void CurrencySettersKeepTheLimit(uint stored, uint read)
        {
            GameState.SetCurrency(stored);
            GameState.SetSecondCurrency(stored);
            GameState.SetThirdCurrency(stored);
            Assert.AreEqual(new[] { read, read, read }, new[] { GameState.GetCurrency(), GameState.GetSecondCurrency(),
                                                                GameState.GetThirdCurrency() });
        }

        // Sums past int.MaxValue and past the limit, differences past zero: nothing wraps.
        [TestCase(3999999900u, 100L, 4000000000u)]
        [TestCase(3999999900u, 101L, 4000000000u)]
        [TestCase(2147483600u, 100L, 2147483700u)]
        [TestCase(3000000000u, -100L, 2999999900u)]
        [TestCase(100u, -101L, 0u)]
        [TestCase(0u, long.MinValue, 0u)]
        [TestCase(0u, long.MaxValue, 4000000000u)]
        [TestCase(3999999900u, long.MaxValue, 4000000000u)]
        public void EveryCurrencyChangeSaturates(uint balance, long change, uint result)
        {
            foreach (CurrencyKind kind in new[] { CurrencyKind.First, CurrencyKind.Second, CurrencyKind.Third })
            {
                GameState.SetCurrency(1);
                GameState.SetSecondCurrency(2);
                GameState.SetThirdCurrency(3);
                Clean();
                uint[] others = { GameState.GetCurrency(), GameState.GetSecondCurrency(),
                                  GameState.GetThirdCurrency() };
                SetBalance(kind, balance);
                Clean();
                Assert.AreEqual(result, GameState.ChangeCurrency(kind, change), kind.ToString());
                Assert.IsTrue(GameState.IsDirty());
                others[(int)kind] = result;
                Assert.AreEqual(others, new[] { GameState.GetCurrency(), GameState.GetSecondCurrency(),
                                                GameState.GetThirdCurrency() });
            }
        }

        [TestCase(3000000000u, 2999999999u, true, 1u)]
        [TestCase(3000000000u, 3000000000u, true, 0u)]
        [TestCase(3000000000u, 3000000001u, false, 3000000000u)]
        [TestCase(5u, 6u, false, 5u)]
        public void APriceIsTakenOnlyWhenTheBalanceCoversIt(uint balance, uint price, bool taken, uint left)
        {
            foreach (CurrencyKind kind in new[] { CurrencyKind.First, CurrencyKind.Second, CurrencyKind.Third })
            {
                SetBalance(kind, balance);
                Assert.AreEqual(taken, GameState.SpendCurrency(kind, price), kind.ToString());
                Assert.AreEqual(left, GameState.GetCurrency(kind), kind.ToString());
            }
        }

        static void SetBalance(CurrencyKind kind, uint amount)
        {
            if (kind == CurrencyKind.First)
                GameState.SetCurrency(amount);
            else if (kind == CurrencyKind.Second)
                GameState.SetSecondCurrency(amount);
            else
                GameState.SetThirdCurrency(amount);
        }

        [Test]
        public void CurrencyAboveTheLimitInTheRecordIsRepaired()
        {
            GameState.SaveRecord.Currency = 4000000001u;
            GameState.SaveRecord.ThirdCurrency = 4000000000u;
            Clean();
            Assert.AreEqual(4000000000u, GameState.GetThirdCurrency());
            Assert.IsFalse(GameState.IsDirty());
            Assert.AreEqual(0u, GameState.GetCurrency());
            Assert.AreEqual(0u, GameState.SaveRecord.Currency);
            Assert.IsTrue(GameState.IsDirty());
        }

        [Test]
        public void LevelFollowsExperienceAndOnlyChangesRecompute()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada");
            GameState.SelectCharacter(1);
            Clean();
            GameState.SetLevel(1);
            Assert.IsFalse(GameState.IsDirty());
            GameState.SetExp(100);
            Assert.IsTrue(GameState.IsDirty());
            Assert.AreEqual(1u, GameState.GetLevel());
            GameState.SetExp(1300);
            Assert.AreEqual(2u, GameState.GetLevel());
            Assert.AreEqual(5.2f, GameState.GetCriticalChance(), 1e-5f);
            Assert.AreEqual(1300u, GameState.GetCharacterExp());
        }

        [Test]
        public void FieldsOfTheCurrentCharacter()
        {
            Assert.AreEqual(0u, GameState.GetInventorySize());
            Assert.IsFalse(GameState.GetItemNotice());
            Assert.AreEqual("", GameState.GetName());
            Assert.IsNull(GameState.GetStatBlock());
            GameState.UpdateTowerRecords(3, 4);
            GameState.ClearTowerRecord();

            GameState.AddCharacter(1, eRaceID.R_Ranger, "Bo");
            GameState.SelectCharacter(1);
            CharacterSave bo = GameState.GetCurrentCharacter();
            bo.BestRecordA = 5;
            bo.BestRecordB = 9;
            GameState.UpdateTowerRecords(3, 0);
            Assert.AreEqual(new uint[] { 5, 9 }, new[] { bo.BestRecordA, bo.BestRecordB });
            GameState.UpdateTowerRecords(unchecked((uint)-1), 12);
            Assert.AreEqual(new uint[] { 5, 12 }, new[] { bo.BestRecordA, bo.BestRecordB });

            bo.InventorySize = 0;
            Clean();
            Assert.AreEqual(20u, GameState.GetInventorySize());
            Assert.IsTrue(GameState.IsDirty());
            Clean();
            GameState.SetUnlockedStage(1);
            GameState.SetTowerKeys(5);
            GameState.SetItemNotice(false);
            Assert.IsFalse(GameState.IsDirty(), "unchanged values mark nothing");
            GameState.SetSkillNotice(true);
            Assert.IsTrue(GameState.IsDirty());

            bo.Stats = null;
            Clean();
            Assert.IsNotNull(GameState.GetStatBlock());
            Assert.AreSame(GameState.GetStatBlock(), bo.Stats);
            RXSaveData_v1.PerStageInfo stage = GameState.GetStageEntry(101);
            Assert.AreSame(stage, GameState.GetStageEntry(101));
            bo.Stages.Add(new RXSaveData_v1.PerStageInfo { StageId = 101 });
            Assert.AreSame(stage, GameState.BuildStageIndex()[101]);
            GameState.ResetStatBlocks();
            Assert.IsFalse(GameState.IsDirty());
            GameState.ClearTowerRecord();
            Assert.AreEqual(0u, bo.BestRecordA);
            Assert.IsFalse(GameState.IsDirty(), "clearing the record saves");
        }

        [Test]
        public void PendingRecordsCountAndStampInUtc()
        {
            GameState.ResetSaveDefaults();
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada");
            GameState.SelectCharacter(1);
            System.DateTime before = System.DateTime.UtcNow.AddSeconds(-1);
            GameState.AddPlayRecord();
            GameState.AddSkillRecord(3, 2, true);
            var records = GameState.GetRecordList();
            Assert.AreEqual(2, records.Count);
            Assert.AreEqual(new uint[] { 1, 2 }, records.Select(r => r.Sequence).ToArray());
            Assert.AreEqual(3u, GameState.SaveRecord.NextRecordNumber);
            Assert.AreEqual(Kind120.Continue, records[0].Kind);
            Assert.AreEqual(0u, records[0].ContinueDetail.StageNumber);
            Assert.IsNull(records[0].SkillDetail);
            Assert.AreEqual(3u, records[1].SkillDetail.SkillId);
            Assert.IsTrue(records[1].SkillDetail.PaidWithSecondCurrency);
            Assert.AreEqual(1u, records[1].CharacterKind);
            System.DateTime stamp = System.DateTime.ParseExact(records[0].Time, "yyyy-MM-dd HH:mm:ss",
                                                               System.Globalization.CultureInfo.InvariantCulture);
            Assert.That(stamp, Is.InRange(before, System.DateTime.UtcNow.AddSeconds(1)));
        }

        [Test]
        public void SaveFlagAndDay()
        {
            Clean();
            GameState.SetSaveFlag(GameState.GetSaveFlag());
            Assert.IsTrue(GameState.IsDirty());
            // The day may turn between the stamp and the look at the clock.
            uint dayBefore = (uint)System.DateTime.Now.DayOfYear;
            GameState.StampDay();
            uint dayAfter = (uint)System.DateTime.Now.DayOfYear;
            Assert.That(GameState.GetDayStamp(), Is.EqualTo(dayBefore).Or.EqualTo(dayAfter));
        }

        [Test]
        public void GoodsBeforeACharacterIsSelectedChangeNothing()
        {
            GameState.ResetSaveDefaults();
            uint nextItem = GameState.SaveRecord.NextItemNumber;
            Clean();
            Assert.IsFalse(GameState.AddItem(new ItemInfo { ItemType = 900001, Count = 2 }, true));
            Assert.IsNull(GameState.FindItem(900001));
            Assert.IsFalse(GameState.RemoveItem(new ItemInfo { ItemType = 900001 }));
            Assert.IsNull(GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
            Assert.IsNull(GameState.FindSkill(1));
            Assert.AreEqual(nextItem, GameState.SaveRecord.NextItemNumber);
            Assert.IsFalse(GameState.IsDirty());
        }
    }

    [TestFixture]
    public class DerivedStatsTests : DataFolderFixture
    {
        [SetUp]
        public void SetUp()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada");
            Character.Items.Clear();
            Character.Skills.Clear();
        }

        static CharacterSave Character
        {
            get {
                return GameState.FindCharacter(1);
            }
        }

        static ItemInfo Equip(uint type, uint first, uint second, params int[] options)
        {
            var item = new ItemInfo { ItemType = type, Equipped = true, Field9 = first, Field11 = second, Count = 1 };
            for (int i = 0; i < options.Length; i += 2)
                item.Options.Add(new ItemOption { OptionName = (uint)options[i], Value = options[i + 1] });
            Character.Items.Add(item);
            return item;
        }

        [Test]
        public void LevelOneWithNothing()
        {
            GameState.SelectCharacter(1);
            Assert.AreEqual(new float[] { 5, 2, 10, 1, 0.2f, 350, 30, 1, 1, 1 },
                            new[] { GameState.GetCriticalChance(), GameState.GetCriticalMultiplier(),
                                    GameState.GetBaseAttack(), GameState.GetBaseDefense(), GameState.GetDodgeChance(),
                                    GameState.GetMaxHealth(), GameState.GetMaxEnergy(), GameState.GetGoldMultiplier(),
                                    GameState.GetAttackSpeed(), GameState.GetEffectiveDefense() });
            Character.Level = 2;
            GameState.RecomputeStats();
            Assert.AreEqual(5.2f, GameState.GetCriticalChance(), 1e-5f);
            Assert.AreEqual(11f, GameState.GetBaseAttack());
            Assert.AreEqual(0.4f, GameState.GetDodgeChance(), 1e-6f);
        }

        [Test]
        public void WeaponArmourOptionsAndPassives()
        {
            Equip(100011, 12, 18);
            Equip(111030, 27, 0, 3, 50, 0, 100, 10, 7);
            Character.Skills.Add(new SkillInfo { SkillId = 1008, Level = 5 });
            GameState.SelectCharacter(1);
            Assert.AreEqual(13.2f, GameState.GetWeaponAttackMin(), 1e-4f);
            Assert.AreEqual(19.8f, GameState.GetWeaponAttackMax(), 1e-4f);
            Assert.AreEqual(1.1f, GameState.GetAttackSpeed());
            Assert.AreEqual(28f, GameState.GetEffectiveDefense(), 1e-5f);
            Assert.AreEqual(27u, GameState.GetArmorDefense1());
            // Kind 3 is not among the helmet's kinds; kind 0 is capped at its limit of 40.
            Assert.AreEqual(5f, GameState.GetCriticalChance(), 1e-5f);
            Assert.AreEqual(390f, GameState.GetMaxHealth());
            Assert.AreEqual(7u, GameState.GetElementResist1());
            GameState.SetDefenseMultiplier(0.5f);
            Assert.AreEqual(14f, GameState.GetEffectiveDefense(), 1e-5f);
            Assert.AreEqual(10f + 16.5f, GameState.GetAverageAttack(), 1e-4f);
            float roll = GameState.GetRandomWeaponAttack();
            Assert.That(roll, Is.InRange(13.2f, 19.8f));
        }

        [Test]
        public void CappedCriticalOptionAndPendingQuest()
        {
            ItemInfo weapon = Equip(101010, 31, 35, 3, 50, 0, 3);
            weapon.Options[1].QuestPending = true;
            GameState.SelectCharacter(1);
            Assert.AreEqual(6.5f, GameState.GetCriticalChance(), 1e-5f);
            Assert.AreEqual(350f, GameState.GetMaxHealth());
            weapon.Options[1].QuestPending = false;
            GameState.RecomputeStats();
            Assert.AreEqual(353f, GameState.GetMaxHealth());
        }

        [Test]
        public void WeaponElementTakesTheRatioOfItsOwnValue()
        {
            Equip(101032, 76, 94, 10, 235, 13, 99);
            GameState.SelectCharacter(1);
            WeaponElementEffect effect = GameState.GetWeaponElement1();
            Assert.AreEqual(1f, effect.level);
            Assert.AreEqual(0.35f, effect.ratio, 1e-6f);
            Assert.IsNull(GameState.GetWeaponElement2());
            Assert.AreEqual(0u, GameState.GetElementResist1());
        }

        [Test]
        public void GaugeBonusesKeepTheirLargest()
        {
            Character.Skills.Add(new SkillInfo { SkillId = 1001, Level = 3 });
            Character.Skills.Add(new SkillInfo { SkillId = 1004, Level = 10 });
            GameState.SelectCharacter(1);
            Assert.AreEqual(1.5f, GameState.GetGaugeTimeBonus());
            Assert.AreEqual(6, GameState.GetGaugeReduction());
            Assert.AreEqual(850f, GameState.GetMaxHealth());
            Character.Skills.RemoveAt(0);
            GameState.RecomputeStats();
            Assert.AreEqual(1.5f, GameState.GetGaugeTimeBonus());
        }

        [Test]
        public void MissingPassiveRowIsLoggedAndSkipped()
        {
            Character.Skills.Add(new SkillInfo { SkillId = 1004, Level = 12 });
            Character.Skills.Add(new SkillInfo { SkillId = 1005, Level = 1 });
            using (var log = new LogCapture())
            {
                GameState.SelectCharacter(1);
                Assert.That(log.ErrorLines.Length, Is.GreaterThanOrEqualTo(1));
            }
            Assert.AreEqual(35f, GameState.GetMaxEnergy());
        }
    }

    [TestFixture]
    public class SettingsAccessorTests : DataFolderFixture
    {
        [Test]
        public void FirstReadsStoreTheirDefaults()
        {
            Assert.IsTrue(GameState.GetMusicOn());
            Assert.IsTrue(KeyValueStore.HasKey("MusicOn"));
            Assert.IsTrue(GameState.GetSoundOn());
            Assert.IsTrue(GameState.GetSpareOption());
            Assert.IsFalse(GameState.GetOptionToggle());
            Assert.AreEqual(-1, GameState.GetSavedSelection());
            Assert.AreEqual(0, GameState.GetLanguageSetting());
            GameState.SetMusicOn(false);
            GameState.SaveSettings();
            folder.Restart();
            Assert.IsFalse(GameState.GetMusicOn());
        }

        [Test]
        public void ProgressCounterCountsFromItsCachedValue()
        {
            KeyValueStore.SetInt("ProgressCounter", 9);
            GameState.IncrementProgressCounter();
            folder.Restart();
            Assert.AreEqual(1, GameState.GetProgressCounter());
            GameState.IncrementProgressCounter();
            Assert.AreEqual(2, GameState.GetProgressCounter());
        }

        [Test]
        public void StoredQualityIsNotAskedAgain()
        {
            KeyValueStore.SetInt("GraphicsQuality", 1);
            Assert.AreEqual(1, GameState.GetQualityLevel());
            KeyValueStore.DeleteKey("GraphicsQuality");
            int first = GameState.GetQualityLevel();
            Assert.Contains(first, new[] { 2, 3 });
            Assert.AreEqual(first, KeyValueStore.GetInt("GraphicsQuality"));
        }
    }
}
