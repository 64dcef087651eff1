using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using Mono.Unix;
using NUnit.Framework;
using qirn.Game;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests
{
    [TestFixture]
    public class SaveFileTests : DataFolderFixture
    {
        [SetUp]
        public void SetUp() { GameState.SetLanguageSetting(2); }

        static string SavePath
        {
            get {
                return GameState.SavePath;
            }
        }

        static string BackupPath
        {
            get {
                return SavePath + ".bak";
            }
        }

        static int HashOf(RXSaveData_v1 record)
        {
            byte[] bytes = GameState.Serialize(record);
            return PayloadHash.Compute(bytes, bytes.Length);
        }

        static uint ReadCurrencyOf(string path)
        {
            int length;
            byte[] plain =
                DataCipher.Decrypt(File.ReadAllBytes(path), GameState.SaveKeyFor(GameState.GetDeviceId()), out length);
            var record = (RXSaveData_v1) new MessageSerializer().Deserialize(new MemoryStream(plain, 0, length), null,
                                                                             typeof(RXSaveData_v1));
            return record.Currency;
        }

        static void SaveWithCurrency(uint amount)
        {
            GameState.SetCurrency(amount);
            GameState.SaveGame();
            Assert.IsFalse(GameState.IsDirty());
        }

        [Test]
        public void NewInstallationGetsKeySettingsAndSave()
        {
            string key = GameState.GetUserKey();
            StringAssert.IsMatch("^[0-9a-f]{32}$", key);
            Assert.AreEqual(key, GameState.GetUserKey());
            Assert.IsTrue(File.Exists(SavePath));
            Assert.IsFalse(File.Exists(BackupPath));
            Assert.IsFalse(File.Exists(SavePath + ".new"));
            foreach (string path in new[] { SavePath, KeyValueStore.FilePath })
                Assert.AreEqual(FileAccessPermissions.UserRead | FileAccessPermissions.UserWrite,
                                new UnixFileInfo(path).FileAccessPermissions, path);
            Assert.AreEqual(HashOf(GameState.SaveRecord), KeyValueStore.GetInt("SaveHash"));
            Assert.AreEqual(0, KeyValueStore.GetInt("BackupHash"));
            Assert.AreEqual(1, KeyValueStore.GetInt("FormatVersion"));

            folder.Restart();
            Assert.AreEqual(key, GameState.GetUserKey());
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(500u, GameState.GetCurrency());
            Assert.AreEqual(5u, GameState.GetSecondCurrency());
            Assert.AreEqual(1u, GameState.SaveRecord.NextCharacterNumber);
        }

        [TestCase(31)]
        [TestCase(33)]
        public void KeyOfAnotherLengthCountsAsMissing(int length)
        {
            KeyValueStore.SetString("UserKey", new string('a', length));
            KeyValueStore.SetInt("Stray", 4);
            string key = GameState.GetUserKey();
            Assert.AreEqual(32, key.Length);
            Assert.IsFalse(KeyValueStore.HasKey("Stray"));
            Assert.IsTrue(File.Exists(SavePath));
        }

        [Test]
        public void SecondWriteKeepsTheFirstAsBackup()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            int first = KeyValueStore.GetInt("SaveHash");
            SaveWithCurrency(222);
            Assert.AreEqual(first, KeyValueStore.GetInt("BackupHash"));
            Assert.AreEqual(111u, ReadCurrencyOf(BackupPath));
            Assert.AreEqual(222u, ReadCurrencyOf(SavePath));
        }

        [Test]
        public void CleanStateWritesNothing()
        {
            GameState.GetUserKey();
            DateTime written = File.GetLastWriteTimeUtc(SavePath);
            File.Delete(KeyValueStore.FilePath);
            GameState.WriteSaveFile();
            Assert.AreEqual(written, File.GetLastWriteTimeUtc(SavePath));
            Assert.IsFalse(File.Exists(KeyValueStore.FilePath));
        }

        [Test]
        public void DamagedSaveFallsBackToTheBackup()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            byte[] bytes = File.ReadAllBytes(SavePath);
            bytes[bytes.Length / 2] ^= 0x40;
            File.WriteAllBytes(SavePath, bytes);

            folder.Restart();
            GameState.GetUserKey();
            int first = GameState.ReadSaveFile();
            Assert.That(first, Is.InRange(1, 3));
            Assert.AreEqual(0u, GameState.GetCurrency(), "the record in memory stays the empty one");
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(111u, GameState.GetCurrency());
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
        }

        [TestCase("truncated")]
        [TestCase("empty")]
        [TestCase("oversized")]
        [TestCase("another device")]
        public void UnreadableSavesFallBackToo(string damage)
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            byte[] bytes = File.ReadAllBytes(SavePath);
            switch (damage)
            {
            case "truncated": Array.Resize(ref bytes, bytes.Length - 7); break;
            case "empty": bytes = new byte[0]; break;
            case "oversized": bytes = new byte[5 * 1024 * 1024]; break;
            default:
                bytes = DataCipher.Encrypt(GameState.Serialize(GameState.SaveRecord), GameState.SaveKeyFor("another"));
                break;
            }
            File.WriteAllBytes(SavePath, bytes);
            folder.Restart();
            Assert.That(GameState.ReadSaveFile(), Is.InRange(1, 3));
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(111u, GameState.GetCurrency());
            CollectionAssert.AreEqual(bytes, File.ReadAllBytes(SavePath + ".lost"),
                                      "the save the backup replaced is kept aside");
        }

        // A save that cannot be opened may be sound (another owner's file): it is reported, never
        // set aside nor written over, and the backup's record is played without being saved.
        [Test]
        public void ASaveThatCannotBeOpenedIsLeftAsItIsAndNothingIsSavedOverIt()
        {
            var cases = new System.Collections.Generic.List<string> { "a loop of links" };
            if (Mono.Unix.Native.Syscall.geteuid() != 0)
                cases.Add("no leave to read it");
            foreach (string blocked in cases)
            {
                folder.Restart();
                foreach (string path in new[] { SavePath, BackupPath, SavePath + ".lost" })
                    if (File.Exists(path) || new UnixSymbolicLinkInfo(path).Exists)
                        File.Delete(path);
                GameState.GetUserKey();
                SaveWithCurrency(111);
                SaveWithCurrency(222);
                byte[] backup = File.ReadAllBytes(BackupPath);
                if (blocked == "a loop of links")
                {
                    File.Delete(SavePath);
                    new UnixSymbolicLinkInfo(SavePath).CreateSymbolicLinkTo(SavePath);
                }
                else
                    Mono.Unix.Native.Syscall.chmod(SavePath, (Mono.Unix.Native.FilePermissions)0);
                folder.Restart();
                using (var log = new Morvask.Testing.LogCapture())
                {
                    Assert.AreEqual(GameState.ReadFailed, GameState.ReadSaveFile(), blocked);
                    StringAssert.Contains("cannot be opened", log.Errors, blocked);
                }
                Assert.AreEqual(111u, GameState.GetCurrency(), blocked + ": the backup's record is played");
                GameState.SetCurrency(333);
                GameState.SaveGame();
                StringAssert.Contains("cannot be opened", GameState.SaveFailure, blocked + ": and not saved");
                Assert.IsFalse(File.Exists(SavePath + ".lost"), blocked + ": nor kept aside");
                CollectionAssert.AreEqual(backup, File.ReadAllBytes(BackupPath), blocked + ": the backup as it was");
                if (blocked == "a loop of links")
                    Assert.AreEqual(SavePath, new UnixSymbolicLinkInfo(SavePath).ContentsPath, "the link as it was");
                else
                {
                    Mono.Unix.Native.Syscall.chmod(SavePath, Mono.Unix.Native.FilePermissions.S_IRUSR |
                                                                 Mono.Unix.Native.FilePermissions.S_IWUSR);
                    Assert.AreEqual(222u, ReadCurrencyOf(SavePath), "the save as it was");
                }
            }
        }

        // The settings gone with the save's hash: the save in place is read, its backup still
        // stands behind it.
        [Test]
        public void LostSettingsAdoptTheSaveAndItsBackup()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            File.Delete(KeyValueStore.FilePath);
            folder.Restart();
            GameState.GetUserKey();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(222u, GameState.GetCurrency());

            File.WriteAllBytes(SavePath, new byte[16]);
            File.Delete(KeyValueStore.FilePath);
            folder.Restart();
            GameState.GetUserKey();
            Assert.That(GameState.ReadSaveFile(), Is.InRange(1, 3));
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(111u, GameState.GetCurrency());
        }

        // The settings lost with the last character played: the save's first character is taken up,
        // so that the menu and the login name one of the player's own.
        [Test]
        public void LostSettingsTakeUpTheSavesFirstCharacter()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(3, eRaceID.R_Warrior, "Bea");
            GameState.AddCharacter(2, eRaceID.R_Warrior, "Ada");
            GameState.SetLastCharacterId(3);
            GameState.SaveGame();
            File.Delete(KeyValueStore.FilePath);
            folder.Restart();
            GameState.GetUserKey();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(2u, GameState.GetCurrentCharacterId());
            Assert.AreEqual("Ada", GameState.GetName());
        }

        // Made under another device's key: nothing here opens it, so it is kept aside untouched.
        [Test]
        public void SaveNoKeyOpensIsKeptAside()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            byte[] foreign =
                DataCipher.Encrypt(GameState.Serialize(GameState.SaveRecord), GameState.SaveKeyFor("another"));
            File.WriteAllBytes(SavePath, foreign);
            File.WriteAllBytes(SavePath + ".lost", new byte[] { 1, 2, 3 });
            File.Delete(BackupPath);
            File.Delete(KeyValueStore.FilePath);
            folder.Restart();
            using (var log = new Morvask.Testing.LogCapture())
            {
                GameState.GetUserKey();
                StringAssert.Contains("kept aside as " + SavePath + ".lost1", log.Errors);
            }
            CollectionAssert.AreEqual(foreign, File.ReadAllBytes(SavePath + ".lost1"));
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3 }, File.ReadAllBytes(SavePath + ".lost"));
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(500u, GameState.GetCurrency());
        }

        // Neither copy reads, the settings intact: nothing is written over them, both are kept aside
        // as they were, and a new game starts only then.
        [TestCase("flipped")]
        [TestCase("another device")]
        public void BothCopiesUnreadableAreKeptAsideBeforeANewGame(string damage)
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            var damaged = new System.Collections.Generic.List<byte[]>();
            foreach (string path in new[] { SavePath, BackupPath })
            {
                byte[] bytes = File.ReadAllBytes(path);
                if (damage == "flipped")
                    bytes[bytes.Length / 2] ^= 0x40;
                else
                    bytes =
                        DataCipher.Encrypt(GameState.Serialize(GameState.SaveRecord), GameState.SaveKeyFor("another"));
                File.WriteAllBytes(path, bytes);
                damaged.Add(bytes);
            }
            folder.Restart();
            GameState.GetUserKey();
            Assert.AreEqual(GameState.NoBackup, GameState.ReadSaveFile());
            CollectionAssert.AreEqual(damaged[0], File.ReadAllBytes(SavePath),
                                      "the failed read wrote nothing over the save");
            CollectionAssert.AreEqual(damaged[1], File.ReadAllBytes(BackupPath));
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.IsTrue(GameState.StartOver());
                StringAssert.Contains("kept aside as " + SavePath + ".lost", log.Errors);
                StringAssert.Contains("kept aside as " + BackupPath + ".lost", log.Errors);
            }
            GameState.SaveGame();
            CollectionAssert.AreEqual(damaged[0], File.ReadAllBytes(SavePath + ".lost"));
            CollectionAssert.AreEqual(damaged[1], File.ReadAllBytes(BackupPath + ".lost"));
            Assert.AreEqual(500u, ReadCurrencyOf(SavePath), "the new game's save");
            Assert.IsFalse(File.Exists(BackupPath), "no backup made of what nothing reads");
        }

        [Test]
        public void NoSaveAndNoBackupIsCodeFourOnce()
        {
            Assert.AreEqual(GameState.NoBackup, GameState.ReadSaveFile());
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(0, GameState.GetCharacterCount());
            Assert.AreEqual(0u, GameState.SaveRecord.Currency);
        }

        [Test]
        public void ReadSelectsTheLastCharacter()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(4, eRaceID.R_Warrior, "Ada");
            GameState.SetLastCharacterId(4);
            GameState.SaveGame();
            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(4u, GameState.GetCurrentCharacterId());
            Assert.AreEqual("Ada", GameState.GetName());
            Assert.AreEqual(350f, GameState.GetMaxHealth());

            KeyValueStore.SetInt("LastCharacter", 9);
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(0u, GameState.GetCurrentCharacterId());
        }

        // A write stopped after any of its steps (as a crash would) leaves a file that the next run
        // reads, holding the old record or the new one.
        [TestCase("Enciphered")]
        [TestCase("TemporaryWritten")]
        [TestCase("HashesRecorded")]
        [TestCase("BackupLinked")]
        public void StoppedWriteLosesNeitherRecord(string stepName)
        {
            var step = (GameState.WriteStep)Enum.Parse(typeof(GameState.WriteStep), stepName);
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            GameState.writeStepReached = reached =>
            {
                if (reached == step)
                    throw new IOException("stopped at " + step);
            };
            GameState.SetCurrency(333);
            GameState.SaveGame();
            Assert.IsTrue(GameState.IsDirty(), "a failed write keeps the record dirty");
            GameState.writeStepReached = null;

            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.Contains(GameState.GetCurrency(), new[] { 222u, 333u });

            // The next write after the stopped one keeps a readable backup too.
            SaveWithCurrency(444);
            File.WriteAllBytes(SavePath, new byte[16]);
            folder.Restart();
            Assert.That(GameState.ReadSaveFile(), Is.InRange(1, 3));
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.Contains(GameState.GetCurrency(), new[] { 222u, 333u });
        }

        // What the account server delivered and the record acknowledging it share one write: a run
        // killed at that write (the server hands the goods over again at the next login) keeps
        // neither, a write that lands keeps both, and a delivery taken is not taken again.
        [TestCase("")]
        [TestCase("Enciphered")]
        [TestCase("TemporaryWritten")]
        public void ADeliveryAndItsAcknowledgementReachTheDiskTogether(string stopAt)
        {
            GameState.GetUserKey();
            SaveWithCurrency(100);
            GameState.writeStepReached = reached =>
            {
                if (reached.ToString() == stopAt)
                    throw new IOException("killed at " + stopAt);
            };
            Assert.IsTrue(GameState.RecordDelivery(7), "a delivery not taken before");
            GameState.SetCurrency(150);
            GameState.SaveGame();
            GameState.writeStepReached = null;

            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            bool landed = stopAt.Length == 0;
            Assert.AreEqual(landed ? 150u : 100u, GameState.GetCurrency(), "the goods");
            Assert.AreEqual(landed ? 1 : 0,
                            GameState.GetRecordList().Count(r => r.Kind == Kind120.Delivered && r.Delivery == 7),
                            "and its acknowledgement");
            Assert.AreEqual(!landed, GameState.RecordDelivery(7), "taken once");
            Assert.IsTrue(GameState.RecordDelivery(0), "an answer without a delivery takes nothing to acknowledge");
        }

        // A write that fails once its hashes are recorded (a rename refused, not a crash) is followed
        // by another in the same run: the hashes must still name the files that are in place.
        [TestCase("HashesRecorded")]
        [TestCase("BackupLinked")]
        public void TwoStoppedWritesInOneRunLoseNeitherRecord(string stepName)
        {
            var step = (GameState.WriteStep)Enum.Parse(typeof(GameState.WriteStep), stepName);
            GameState.GetUserKey();
            SaveWithCurrency(111);
            SaveWithCurrency(222);
            GameState.writeStepReached = reached =>
            {
                if (reached == step)
                    throw new IOException("stopped at " + step);
            };
            GameState.SetCurrency(333);
            GameState.SaveGame();
            GameState.SetCurrency(444);
            GameState.SaveGame();
            Assert.IsTrue(GameState.IsDirty());
            GameState.writeStepReached = null;

            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(222u, GameState.GetCurrency());
        }

        [Test]
        public void FileMatchingTheBackupHashIsAccepted()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            int hash = KeyValueStore.GetInt("SaveHash");
            KeyValueStore.SetInt("SaveHash", hash + 1);
            KeyValueStore.SetInt("BackupHash", hash);
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(111u, GameState.GetCurrency());
            Assert.AreEqual(hash, KeyValueStore.GetInt("SaveHash"));
        }

        // A folder in the temporary file's place makes the write fail as a full or broken disk would.
        [Test]
        public void FailedWriteKeepsTheOldSave()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            Directory.CreateDirectory(SavePath + ".new");
            using (var log = new Morvask.Testing.LogCapture())
            {
                GameState.SetCurrency(222);
                GameState.SaveGame();
                Assert.IsTrue(GameState.IsDirty());
                Assert.AreEqual(1, log.ErrorLines.Length);
            }
            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(111u, GameState.GetCurrency());
        }

        // A write that fails (a folder that takes no file) is told at once with its reason, and
        // stays told until a write lands.
        [Test]
        public void AFailedWriteIsToldAtOnceUntilOneLands()
        {
            GameState.GetUserKey();
            SaveWithCurrency(111);
            var told = new System.Collections.Generic.List<string>();
            GameState.saveFailed = told.Add;
            try
            {
                Directory.CreateDirectory(SavePath + ".new");
                using (new Morvask.Testing.LogCapture())
                {
                    GameState.SetCurrency(222);
                    GameState.SaveGame();
                }
                Assert.AreEqual(1, told.Count, "told at the failed write");
                Assert.IsNotNull(GameState.SaveFailure);
                Assert.AreEqual(told[0], GameState.SaveFailure);
                Directory.Delete(SavePath + ".new");
                GameState.SaveGame();
                Assert.IsNull(GameState.SaveFailure, "a write that lands ends it");
                Assert.AreEqual(1, told.Count);
            }
            finally
            {
                GameState.saveFailed = null;
            }
        }

        // A small file system of its own over the persistent folder, for a disk that fills up.
        sealed class SmallDisk : IDisposable
        {
            public readonly string folder;

            SmallDisk(string folder) { this.folder = folder; }

            public static SmallDisk Mount(string folder)
            {
                Directory.CreateDirectory(folder);
                if (!Command("mount", "-t tmpfs -o size=256k tmpfs " + folder))
                    Assert.Ignore("no small file system can be mounted here");
                return new SmallDisk(folder);
            }

            // Writes the disk full, then frees two pages of it: a larger write takes what fits and
            // is refused only at its next part.
            public string FillLeavingTwoPages()
            {
                string path = Path.Combine(folder, "filler");
                var block = new byte[4096];
                long size = 0;
                using (var file = new FileStream(path, FileMode.Create, FileAccess.Write, FileShare.None, 1))
                {
                    try
                    {
                        for (;;)
                        {
                            file.Write(block, 0, block.Length);
                            file.Flush();
                            size += block.Length;
                        }
                    }
                    catch (IOException)
                    {
                    }
                }
                using (var file = new FileStream(path, FileMode.Open, FileAccess.Write))
                    file.SetLength(Math.Max(0, size - 2 * block.Length));
                return path;
            }

            public void Dispose() { Command("umount", "-l " + folder); }

            static bool Command(string program, string arguments)
            {
                var start =
                    new ProcessStartInfo(program, arguments) { UseShellExecute = false, RedirectStandardError = true };
                try
                {
                    using (Process process = Process.Start(start))
                    {
                        process.StandardError.ReadToEnd();
                        process.WaitForExit();
                        return process.ExitCode == 0;
                    }
                }
                catch (System.ComponentModel.Win32Exception)
                {
                    return false;
                }
            }
        }

        // A write the full disk cut is refused, and the file keeps its old content whole.
        [Test]
        public void AFileTheFullDiskCutsIsNeverPutInPlace()
        {
            using (SmallDisk disk = SmallDisk.Mount(folder.Persistent))
            {
                string path = Path.Combine(disk.folder, "file");
                byte[] old = Encoding.ASCII.GetBytes("the old content");
                DurableFile.Write(path, path + ".new", old);
                disk.FillLeavingTwoPages();
                var data = new byte[20000];
                for (int i = 0; i < data.Length; i++)
                    data[i] = (byte)i;
                Assert.Throws<IOException>(() => DurableFile.Write(path, path + ".new", data), "a cut write fails");
                CollectionAssert.AreEqual(old, File.ReadAllBytes(path));
            }
        }

        // On a full disk a save that does not fit whole is told as failed, the one before stays in
        // place, and the next save lands once the disk has room again.
        [Test]
        public void ASaveThatDoesNotFitOnAFullDiskIsToldAndTheOneBeforeStays()
        {
            using (SmallDisk disk = SmallDisk.Mount(folder.Persistent))
            {
                folder.Restart();
                GameState.GetUserKey();
                // A record of several pages, so that the disk can take a part of it.
                Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, new string('n', 20000)));
                SaveWithCurrency(111);
                string filler = disk.FillLeavingTwoPages();
                using (new Morvask.Testing.LogCapture())
                {
                    GameState.SetCurrency(222);
                    GameState.SaveGame();
                }
                Assert.IsNotNull(GameState.SaveFailure, "the failed save is told");
                Assert.IsTrue(GameState.IsDirty(), "and waits for the next");
                File.Delete(filler);
                GameState.SaveGame();
                Assert.IsNull(GameState.SaveFailure, "with room again the save lands");

                folder.Restart();
                Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
                Assert.AreEqual(222u, GameState.GetCurrency());
                Assert.AreEqual(111u, ReadCurrencyOf(BackupPath), "the save the full disk left in place was whole");
            }
        }

        [TestCase("abcd", "abcd")]
        [TestCase("abcde", "abcde")]
        [TestCase("abcdef123", "f123abcde")]
        public void SaveKeyRotatesLongIdentifiers(string device, string tail)
        {
            byte[] ascii = Encoding.ASCII.GetBytes(device);
            Assert.AreEqual(PayloadHash.Compute(ascii, ascii.Length) + tail, GameState.SaveKeyFor(device));
        }

        [Test]
        public void DeviceIdentifierIsTheInstallationsOwn()
        {
            StringAssert.IsMatch("^[0-9a-f]{32}$", GameState.GetDeviceId());
        }

        // openssl deciphers the file with the key stream of the save key, and Google's protoc
        // decodes what it gives as the save record.
        [Test]
        public void OracleReadsAGameWrittenSave()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(2, eRaceID.R_Warrior, "Ådå");
            SaveWithCurrency(1234);
            byte[] stream = DataCipher.DeriveStream(GameState.SaveKeyFor(GameState.GetDeviceId()), 48);
            string key = Oracle.Hex(stream.Take(32).ToArray()), vector = Oracle.Hex(stream.Skip(32).ToArray());
            byte[] plain =
                Oracle.Run("openssl", "enc -d -aes-256-cbc -K " + key + " -iv " + vector, File.ReadAllBytes(SavePath));
            CollectionAssert.AreEqual(GameState.Serialize(GameState.SaveRecord), plain);
            string text = Encoding.UTF8.GetString(
                Oracle.Run("protoc", "--proto_path=" + ProtoFolder + " --decode=qirn.Game.RXSaveData_v1 records.proto",
                           plain));
            StringAssert.Contains("1234", text);
            StringAssert.Contains("Ådå", DecodeEscapes(text));
            StringAssert.Contains("100000", text);
        }

        static string ProtoFolder
        {
            get {
                string source = Path.GetDirectoryName(new StackTrace(true).GetFrame(0).GetFileName());
                return Path.GetFullPath(Path.Combine(source, "../../net/messages/tests"));
            }
        }

        // protoc prints text bytes above 127 as octal escapes.
        static string DecodeEscapes(string text)
        {
            var bytes = new System.Collections.Generic.List<byte>();
            for (int i = 0; i < text.Length; i++)
            {
                if (text[i] == '\\' && i + 3 < text.Length && char.IsDigit(text[i + 1]))
                {
                    bytes.Add(Convert.ToByte(text.Substring(i + 1, 3), 8));
                    i += 3;
                }
                else
                    bytes.AddRange(Encoding.UTF8.GetBytes(text[i].ToString()));
            }
            return Encoding.UTF8.GetString(bytes.ToArray());
        }
    }

    [TestFixture]
    public class ServerSelectionTests
    {
        [TestCase(1, 9, 3)]
        [TestCase(1, -5, 3)]
        [TestCase(2, 9, 0)]
        [TestCase(2, 6, 0)]
        [TestCase(2, 12, 0)]
        [TestCase(2, 0, 2)]
        [TestCase(2, 1, 2)]
        [TestCase(2, 5, 2)]
        [TestCase(2, -5, 1)]
        [TestCase(3, 13, 1)]
        public void SelectionByLanguageAndZone(int language, int hours, int selection)
        {
            Assert.AreEqual(selection, GameState.ServerSelectionFor(language, hours));
        }

        // The zone's whole hours as the system's date tool prints them, against the runtime's view.
        [TestCase("Asia/Kolkata", 2)]
        [TestCase("America/St_Johns", 1)]
        [TestCase("Asia/Tokyo", 0)]
        [TestCase("Pacific/Tongatapu", 1)]
        public void ZonesChooseTheirServer(string zone, int selection)
        {
            string old = Environment.GetEnvironmentVariable("TZ");
            using (var folder = new DataFolder())
            {
                try
                {
                    Environment.SetEnvironmentVariable("TZ", zone);
                    TimeZoneInfo.ClearCachedData();
                    var start =
                        new ProcessStartInfo("date", "+%z") { UseShellExecute = false, RedirectStandardOutput = true };
                    start.EnvironmentVariables["TZ"] = zone;
                    string printed;
                    using (Process date = Process.Start(start))
                    {
                        printed = date.StandardOutput.ReadToEnd().Trim();
                        Assert.IsTrue(date.WaitForExit(30000));
                    }
                    int hours = int.Parse(printed.Substring(0, 3), System.Globalization.CultureInfo.InvariantCulture);
                    Assert.AreEqual(hours, TimeZoneInfo.Local.GetUtcOffset(DateTime.Now).Hours, printed);
                    GameState.SetLanguageSetting(2);
                    GameState.InitServerSelection();
                    Assert.AreEqual(selection, GameState.GetSavedSelection());
                }
                finally
                {
                    Environment.SetEnvironmentVariable("TZ", old);
                    TimeZoneInfo.ClearCachedData();
                }
            }
        }

        [Test]
        public void KoreanDeviceGetsItsOwnServer()
        {
            using (new DataFolder())
            {
                GameState.SetLanguageSetting(1);
                GameState.InitServerSelection();
                Assert.AreEqual(3, GameState.GetSavedSelection());
            }
        }
    }
}
