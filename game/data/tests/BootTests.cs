using System;
using System.IO;
using System.Linq;
using Mono.Unix;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Boot.Tests
{
    // The first scene of a packed player (boot component, data, language, race and quality
    // managers) then a placeholder title scene, booted headless on installations of each kind.
    [SetUpFixture]
    public class BootPlayer
    {
        public static string Home;

        [SetUp]
        public void StartThePlayer()
        {
            Home = Path.Combine(Path.GetTempPath(), "morvask-boot-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", Home);
            string application = Path.Combine(Path.GetDirectoryName(typeof(BootPlayer).Assembly.Location),
                                              "../../game/data/tests/boot-player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(Home, true);
        }
    }

    [TestFixture]
    public class BootTests
    {
        string home;

        [SetUp]
        public void NewFolder()
        {
            home = Path.Combine(BootPlayer.Home, Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
        }

        static string Persistent
        {
            get {
                return Application.persistentDataPath;
            }
        }

        static string SavePath
        {
            get {
                return Persistent + "/PlayerSave.dat";
            }
        }

        static string SettingsPath
        {
            get {
                return Persistent + "/GameSettings.kv";
            }
        }

        // The title scene loads in the background: frames run until it is in, up to a minute of
        // real time.
        static void RunUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < TimeSpan.FromMinutes(1))
                PlayerProbe.RunFrames(1, 0.02f);
            Assert.IsTrue(condition(), what);
        }

        // A new run of the game: nothing in memory, the boot scene loaded, then the title scene.
        static void Boot()
        {
            KeyValueStore.Load();
            GameState.Begin();
            LanguageManager.Forget();
            GameState.SetLoadResult(-1);
            Application.LoadLevel(0);
            RunUntil(() => Application.loadedLevel == 0 && GameState.GetLoadResult() != -1, "the boot scene ran");
            RunUntil(() => Application.loadedLevelName == GameBootstrap.TitleScene, "the title scene loaded");
        }

        static void Ownership(string path)
        {
            Assert.AreEqual(FileAccessPermissions.UserRead | FileAccessPermissions.UserWrite,
                            new UnixFileInfo(path).FileAccessPermissions, path);
        }

        [Test]
        public void NewInstallationGetsItsKeySettingsAndSave()
        {
            Boot();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.GetLoadResult());
            StringAssert.IsMatch("^[0-9a-f]{32}$", KeyValueStore.GetString("UserKey"));
            Ownership(SettingsPath);
            Ownership(SavePath);
            Assert.AreEqual(500u, GameState.GetCurrency());
            Assert.AreEqual(7, GameDataManager.Instance.Config.LoginValue);
            Assert.AreEqual(4, GameDataManager.BattleOfferPrice);
            Assert.AreEqual(3, GameDataManager.TowerKeyPrice);
            Assert.AreEqual(40, MonsterStatTable.Instance.GetRowCount(70));
            Assert.IsNotNull(TolvarRaceContext.Instance.GetRaceEntry(TolvarRaceContext.eRaceID.R_Ranger));
            Assert.Contains(QualityManager.Instance.Level, new[] { 2, 3 });
            Assert.AreEqual("Warrior", LanguageManager.Instance.GetText("R_Warrior", true));
        }

        [Test]
        public void RestartReadsTheSaveWithCodeZero()
        {
            Boot();
            string key = KeyValueStore.GetString("UserKey");
            GameState.SetCurrency(777);
            GameState.SaveGame();
            Boot();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.GetLoadResult());
            Assert.AreEqual(key, KeyValueStore.GetString("UserKey"));
            Assert.AreEqual(777u, GameState.GetCurrency());
        }

        [Test]
        public void DamagedSaveFallsBackToItsBackup()
        {
            Boot();
            GameState.SetCurrency(777);
            GameState.SaveGame();
            GameState.SetCurrency(888);
            GameState.SaveGame();
            byte[] bytes = File.ReadAllBytes(SavePath);
            bytes[3] ^= 1;
            File.WriteAllBytes(SavePath, bytes);
            Boot();
            Assert.That(GameState.GetLoadResult(), Is.InRange(1, 3));
            Assert.AreEqual(777u, GameState.GetCurrency());
        }

        [Test]
        public void LostSaveAndBackupStartANewGame()
        {
            Boot();
            GameState.SetCurrency(777);
            GameState.SaveGame();
            File.Delete(SavePath);
            File.Delete(SavePath + ".bak");
            Boot();
            Assert.AreEqual(GameState.NoBackup, GameState.GetLoadResult());
            Assert.AreEqual(500u, GameState.GetCurrency());
            Assert.AreEqual(1u, GameState.SaveRecord.NextCharacterNumber);
        }

        // Whatever happened to the settings, the save and its backup decipher and stay the player's.
        [TestCase("deleted")]
        [TestCase("emptied")]
        [TestCase("truncated")]
        [TestCase("hashes lost")]
        public void LostSettingsKeepTheSave(string damage)
        {
            Boot();
            string key = GameState.GetUserKey();
            GameState.SetCurrency(777);
            GameState.SaveGame();
            GameState.SetCurrency(888);
            GameState.SaveGame();
            string text = File.ReadAllText(SettingsPath);
            switch (damage)
            {
            case "deleted": File.Delete(SettingsPath); break;
            case "emptied": File.WriteAllText(SettingsPath, ""); break;
            case "truncated": File.WriteAllText(SettingsPath, text.Substring(0, text.Length / 3)); break;
            default:
                KeyValueStore.DeleteKey("SaveHash");
                KeyValueStore.DeleteKey("BackupHash");
                Assert.IsTrue(KeyValueStore.WriteFile());
                break;
            }
            Boot();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.GetLoadResult());
            Assert.AreEqual(888u, GameState.GetCurrency());
            Assert.AreEqual(key, GameState.GetUserKey(), "and the user key the save keeps");
            GameState.SetCurrency(999);
            GameState.SaveGame();
            Boot();
            Assert.AreEqual(999u, GameState.GetCurrency());
            Assert.IsEmpty(Directory.GetFiles(Persistent, "*.lost*"));
        }

        [TestCase("garbage")]
        [TestCase("no user key")]
        public void DamagedSettingsDoNotStopTheBoot(string damage)
        {
            Boot();
            string key = KeyValueStore.GetString("UserKey");
            File.WriteAllText(SettingsPath,
                              damage == "garbage" ? "\u0001~|~|~|x\u00ff" : "Language|~|2|~|System.Int32\n");
            Boot();
            string newKey = KeyValueStore.GetString("UserKey");
            StringAssert.IsMatch("^[0-9a-f]{32}$", newKey);
            Assert.AreEqual(key, newKey, "the key the servers know the device by comes back from the save");
            Assert.AreEqual(500u, GameState.GetCurrency());
        }
    }
}
