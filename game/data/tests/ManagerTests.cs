using System;
using System.Collections.Generic;
using Morvask.Testing;
using Ziruz.Testing;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    // The resident managers as components of the running player, each test with its own objects.
    public abstract class ManagerFixture : DataFolderFixture
    {
        readonly List<GameObject> made = new List<GameObject>();

        [TearDown]
        public void CleanUp()
        {
            foreach (GameObject o in made)
                if (o != null)
                    Object.DestroyImmediate(o);
            made.Clear();
        }

        protected T Make<T>()
            where T : Component
        {
            var o = new GameObject(typeof(T).Name);
            made.Add(o);
            return o.AddComponent<T>();
        }

        protected void Adopt(Object found)
        {
            var component = found as Component;
            if (component != null)
                made.Add(component.gameObject);
        }
    }

    [TestFixture]
    public class LanguageManagerTests : ManagerFixture
    {
        [TestCase(SystemLanguage.Japanese, 3)]
        [TestCase(SystemLanguage.Korean, 1)]
        [TestCase(SystemLanguage.French, 2)]
        [TestCase(SystemLanguage.English, 2)]
        public void SystemLanguageChoosesTheCode(SystemLanguage system, int code)
        {
            Assert.AreEqual(code,
                            LanguageManager.FromSystemLanguage(system, () =>
                                                                       { throw new InvalidOperationException(); }));
        }

        [TestCase("zh-Hans", 4)]
        [TestCase("zh-CN", 4)]
        [TestCase("zh-Hant", 5)]
        [TestCase("zh-hans", 5)]
        [TestCase(null, 5)]
        public void ChineseDevicesTellTheirVariant(string identifier, int code)
        {
            using (var log = new LogCapture())
            {
                Assert.AreEqual(code, LanguageManager.FromSystemLanguage(SystemLanguage.Chinese, () => identifier));
                StringAssert.EndsWith(("Chinese variant: " + identifier).TrimEnd(), log.Output.TrimEnd());
            }
        }

        [Test]
        public void FirstLaunchStoresTheChoiceAndLaterOnesOnlyReadIt()
        {
            int code = LanguageManager.GetLanguage();
            Assert.AreEqual(LanguageManager.FromSystemLanguage(Application.systemLanguage, () => null), code);
            Assert.AreEqual(code, GameState.GetLanguageSetting());
            folder.Restart();
            System.IO.File.Delete(KeyValueStore.FilePath);
            Assert.AreEqual(code, LanguageManager.GetLanguage());
            Assert.IsFalse(System.IO.File.Exists(KeyValueStore.FilePath), "a stored choice writes nothing");
        }

        [Test]
        public void TextsFollowTheLanguage()
        {
            GameState.SetLanguageSetting(2);
            LanguageManager manager = Make<LanguageManager>();
            Assert.AreSame(manager, LanguageManager.Instance);
            Assert.AreEqual("Warrior", manager.GetText("R_Warrior", true));
            Assert.AreEqual("Loading\nPlease wait", manager.GetText("Loading", true));
            Assert.AreEqual("Loading\\nPlease wait", manager.GetText("Loading", false));
            Assert.AreEqual("[NO TEXT]absent\\n", manager.GetText("absent\\n", true));

            System.IO.File.Delete(KeyValueStore.FilePath);
            LanguageManager.SetLanguage(2);
            Assert.IsFalse(System.IO.File.Exists(KeyValueStore.FilePath), "the same language changes nothing");
            LanguageManager.SetLanguage(1);
            Assert.AreEqual("전사", manager.GetText("R_Warrior", true));
            folder.Restart();
            Assert.AreEqual(1, GameState.GetLanguageSetting());
            Assert.AreEqual("전사", GameState.GetEnumText(TolvarRaceContext.eRaceID.R_Warrior));
        }

        // A damaged settings file must not leave every label without its text for good.
        [TestCase(9)]
        [TestCase(-1)]
        [TestCase(6)]
        public void StoredCodeOutsideTheFiveIsDecidedAgainFromTheDevice(int stored)
        {
            GameState.SetLanguageSetting(stored);
            LanguageManager manager = Make<LanguageManager>();
            int code = LanguageManager.FromSystemLanguage(Application.systemLanguage, () => null);
            Assert.AreEqual(code, LanguageManager.GetLanguage());
            Assert.AreEqual(code, GameState.GetLanguageSetting());
            folder.Restart();
            Assert.AreEqual(code, GameState.GetLanguageSetting(), "the new choice is saved");
            StringAssert.DoesNotStartWith("[NO TEXT]", manager.GetText("R_Warrior", true));
        }

        [Test]
        public void FontsOfCodesOutsideTheFiveFallBackToEnglish()
        {
            LanguageManager manager = Make<LanguageManager>();
            var english = new TextAsset();
            var korean = new TextAsset();
            manager.fontsEnglish = new LanguageFontSet { font = english };
            manager.fontsKorean = new LanguageFontSet { font = korean };
            Assert.AreSame(english, manager.GetFontForLanguage(0));
            Assert.AreSame(english, manager.GetFontForLanguage(9));
            Assert.AreSame(korean, manager.GetFontForLanguage(1));
            Assert.IsNull(manager.GetFontForLanguage(3));
        }
    }

    [TestFixture]
    public class GameDataManagerTests : ManagerFixture
    {
        [SetUp]
        public void ResetPrices()
        {
            GameDataManager.BattleOfferPrice = 3;
            GameDataManager.TowerKeyPrice = 5;
        }

        [Test]
        public void FreshManager()
        {
            GameDataManager data = Make<GameDataManager>();
            Assert.AreSame(data, GameDataManager.Instance);
            Assert.AreEqual(101, data.StageId);
            Assert.IsTrue(data.PlaySuspended);
            Assert.AreEqual("", data.TargetPanelName);
            Assert.IsFalse(data.UseTargetSceneName);
            Assert.IsFalse(data.SaveOnChange);
            Assert.AreEqual(0, data.Config.LoginValue);
        }

        [Test]
        public void AMissedLookUpLeavesAManagerMadeInTheSameFrameFindable()
        {
            Assert.IsNull(GameDataManager.Instance, "none in the scene");
            Assert.IsNull(GameDataManager.Instance, "asked again in the frame");
            GameDataManager data = Make<GameDataManager>();
            Assert.AreSame(data, GameDataManager.Instance, "a waking manager registers itself");
        }

        [Test]
        public void FirstDataRowOfTheSectionOnly()
        {
            GameDataManager data = Make<GameDataManager>();
            data.ReadConfig(
                "##Config\r\nlogin,a,offer,key,4,5,6,7,8\r\n12,1,7,9,4,5,6,7,4294967295\r\n1,1,1,1,1,1,1,1,1\r\n");
            Assert.AreEqual(12, data.Config.LoginValue);
            Assert.AreEqual(7, GameDataManager.BattleOfferPrice);
            Assert.AreEqual(9, GameDataManager.TowerKeyPrice);
            Assert.AreEqual(-1, data.Config.ConfigValue8);
        }

        [TestCase("##Other\r\nc\r\n1,1,7,9,1,1,1,1,1\r\n", 0, 3, 5)]
        [TestCase("##Config\r\nc\r\n12,x,7,9,1,1,1,1,1\r\n", 12, 3, 5)]
        [TestCase("##Config\r\nc\r\n12,1,-7,9,1,1,1,1,1\r\n", 12, 3, 5)]
        [TestCase("##Config\r\nc\r\n12,1,7\r\n", 12, 7, 5)]
        [TestCase("##Config\r\nc\r\n\"unclosed\r\n", 0, 3, 5)]
        public void BadConfigurationsKeepWhatCameBefore(string text, int login, int offer, int key)
        {
            GameDataManager data = Make<GameDataManager>();
            data.ReadConfig(text);
            Assert.AreEqual(new[] { login, offer, key },
                            new[] { data.Config.LoginValue, GameDataManager.BattleOfferPrice,
                                    GameDataManager.TowerKeyPrice });
        }

        [TestCase(0, false)]
        [TestCase(1, true)]
        [TestCase(2, false)]
        [TestCase(3, true)]
        [TestCase(4, true)]
        public void PlayModes(int mode, bool oneThreeOrFour)
        {
            GameDataManager data = Make<GameDataManager>();
            data.PlayMode = mode;
            Assert.AreEqual(oneThreeOrFour, data.IsModeOneThreeOrFour());
            Assert.AreEqual(new[] { mode == 0, mode == 1, mode == 2, mode == 3, mode == 4 },
                            new[] { data.IsModeNormal(), data.IsModeTower(), data.IsModeNetwork(), data.IsModeThree(),
                                    data.IsModeFour() });
        }
    }

    [TestFixture]
    public class QualityManagerTests : ManagerFixture
    {
        [Test]
        public void CyclingLowersOnEnteringZeroAndRaisesOnLeavingIt()
        {
            GameState.SetQualityLevel(2);
            Adopt(QualityManager.Instance);
            int engine = QualitySettings.GetQualityLevel();
            var seen = new List<int>();
            foreach (int option in new[] { 3, 0, 0, 1, 2, 3, 0, 1 })
            {
                GameState.SetQualityLevel(option);
                seen.Add(QualitySettings.GetQualityLevel() - engine);
                Assert.AreEqual(option, QualityManager.Instance.Level);
                Assert.AreEqual(option, GameState.GetQualityLevel());
            }
            Assert.AreEqual(new[] { 0, -1, -1, 0, 0, 0, -1, 0 }, seen);
        }

        [TestCase(0, false)]
        [TestCase(1, false)]
        [TestCase(2, true)]
        [TestCase(3, true)]
        public void HighQualityIsTwoOrThree(int option, bool high)
        {
            KeyValueStore.SetInt("GraphicsQuality", option);
            int engine = QualitySettings.GetQualityLevel();
            QualityManager manager = Make<QualityManager>();
            Assert.AreEqual(option, manager.Level);
            Assert.AreEqual(high, manager.IsHighQuality());
            Assert.AreEqual(option == 0 ? engine - 1 : engine, QualitySettings.GetQualityLevel(),
                            "a stored 0 lowers once");
            manager.SetLevel(2);
        }

        [Test]
        public void DeviceDefaultOfThisMachine() { Assert.AreEqual(3, QualityManager.GetDeviceDefault()); }
    }
}

namespace Morvask.Tests
{
    [TestFixture]
    public class RaceContextTests : ManagerFixture
    {
        static TolvarRaceContext.RaceEntry Entry(TolvarRaceContext.eRaceID race)
        {
            return new TolvarRaceContext.RaceEntry { race = race };
        }

        [Test]
        public void EntriesByRaceWithTheirResourceNames()
        {
            TolvarRaceContext context = Make<TolvarRaceContext>();
            context.races = new[] { Entry(TolvarRaceContext.eRaceID.R_Warrior), Entry(TolvarRaceContext.eRaceID.R_Wolf),
                                    Entry(TolvarRaceContext.eRaceID.R_Warrior) };
            using (var log = new LogCapture())
            {
                context.BuildTable();
                StringAssert.Contains("R_Warrior", log.Errors);
                context.BuildTable();
                Assert.AreEqual(2, log.ErrorLines.Length, "a second build only warns");
            }
            Assert.AreSame(TolvarRaceContext.Instance, context);
            Assert.IsNull(context.GetRaceEntry(TolvarRaceContext.eRaceID.R_None));
            Assert.IsNull(context.GetRaceEntry(TolvarRaceContext.eRaceID.R_Orc));
            using (var log = new LogCapture())
            {
                Assert.AreSame(context.races[0], context.GetRaceEntry(TolvarRaceContext.eRaceID.R_Warrior));
                Assert.AreSame(context.races[1], context.GetRaceEntryById(TolvarRaceContext.eRaceID.R_Wolf));
                string[] warnings = log.ErrorLines;
                Assert.AreEqual(4, warnings.Length);
                StringAssert.EndsWith("Warrior_Stage", warnings[0]);
                StringAssert.EndsWith("Warrior_Character", warnings[1]);
                StringAssert.EndsWith(": Wolf", warnings[2]);
                StringAssert.EndsWith(": Wolf", warnings[3]);
            }
            context.ReleaseAll();
            Assert.IsNull(context.races[0].showcasePrefab);
        }

        // Races past the enumeration's members: two digits would name the resource "", three "0".
        [TestCase(40)]
        [TestCase(100)]
        public void ARaceWithoutAMemberNameLoadsNothingAndSaysWhy(int race)
        {
            TolvarRaceContext context = Make<TolvarRaceContext>();
            context.races = new[] { Entry((TolvarRaceContext.eRaceID)race) };
            context.BuildTable();
            using (var log = new LogCapture())
            {
                TolvarRaceContext.RaceEntry entry = context.GetRaceEntry((TolvarRaceContext.eRaceID)race);
                Assert.AreSame(context.races[0], entry);
                Assert.IsNull(entry.basePrefab);
                Assert.AreEqual(1, log.ErrorLines.Length, log.Errors);
                StringAssert.Contains("Race " + race + " has no resource name", log.Errors);
            }
        }

        [Test]
        public void ARaceWithoutAMemberNameKeepsThePrefabsTheSceneGives()
        {
            TolvarRaceContext context = Make<TolvarRaceContext>();
            Transform prefab = new GameObject("Race 40 prefab").transform;
            Adopt(prefab);
            context.races = new[] { new TolvarRaceContext.RaceEntry { race = (TolvarRaceContext.eRaceID)40,
                                                                      basePrefab = prefab, showcasePrefab = prefab } };
            context.BuildTable();
            using (var log = new LogCapture())
            {
                Assert.AreSame(prefab, context.GetRaceEntry((TolvarRaceContext.eRaceID)40).basePrefab);
                Assert.AreEqual(0, log.ErrorLines.Length, log.Errors);
            }
            // A release (the application's pause) keeps what nothing could load again, and destroys nothing.
            context.ReleaseAll();
            PlayerProbe.RunFrames(1, 0.02f);
            using (var log = new LogCapture())
            {
                TolvarRaceContext.RaceEntry entry = context.GetRaceEntry((TolvarRaceContext.eRaceID)40);
                Assert.IsTrue(prefab != null, "the prefab is not destroyed");
                Assert.AreSame(prefab, entry.basePrefab);
                Assert.AreSame(prefab, entry.showcasePrefab);
                Assert.AreEqual(0, log.ErrorLines.Length, log.Errors);
            }
        }
    }
}
