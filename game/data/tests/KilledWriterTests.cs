using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Text;
using System.Threading;
using Mono.Unix;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Saves in a process of its own, killed at moments nobody chose: each next run must read the last
    // save the writer finished or the one it was writing, never fall back or start over.
    [TestFixture]
    public class KilledWriterTests : DataFolderFixture
    {
        const string ProgressVariable = "MORVASK_SAVE_WRITER_PROGRESS";
        const int Rounds = 4;
        static readonly TimeSpan Patience = TimeSpan.FromMinutes(1);

        [SetUp]
        public void SetUp() { GameState.SetLanguageSetting(2); }

        string ProgressPath
        {
            get {
                return folder.Persistent + "/writer-progress";
            }
        }

        static uint ReadProgress(string path)
        {
            try
            {
                uint saved;
                return uint.TryParse(File.ReadAllText(path), NumberStyles.None, CultureInfo.InvariantCulture, out saved)
                           ? saved
                           : 0;
            }
            catch (IOException)
            {
                return 0;
            }
        }

        [Test]
        public void KilledWriterLosesNeitherRecord()
        {
            // The child must make the same save key: it finds this process's installation identifier
            // in the file the engine keeps it in.
            Directory.CreateDirectory(folder.Persistent + "/Library");
            File.WriteAllText(folder.Persistent + "/Library/device-identifier", GameState.GetDeviceId() + "\n");
            var random = new Random(7);
            uint before = 0;
            for (int round = 0; round < Rounds; round++)
            {
                var output = new StringBuilder();
                var start = new ProcessStartInfo(new UnixSymbolicLinkInfo("/proc/self/exe").ContentsPath,
                                                 typeof(KilledWriterTests).Assembly.Location +
                                                     " -run:Morvask.Tests.SaveWriter.WriteUntilKilled") {
                    UseShellExecute = false,
                    RedirectStandardOutput = true,
                    RedirectStandardError = true,
                    WorkingDirectory = Environment.CurrentDirectory,
                };
                start.EnvironmentVariables["XDG_DATA_HOME"] = Environment.GetEnvironmentVariable("XDG_DATA_HOME");
                start.EnvironmentVariables[ProgressVariable] = ProgressPath;
                using (Process writer = Process.Start(start))
                {
                    writer.OutputDataReceived += (sender, line) =>
                    { lock (output) output.AppendLine(line.Data); };
                    writer.ErrorDataReceived += (sender, line) =>
                    { lock (output) output.AppendLine(line.Data); };
                    writer.BeginOutputReadLine();
                    writer.BeginErrorReadLine();
                    var clock = Stopwatch.StartNew();
                    while (ReadProgress(ProgressPath) < before + 2 && !writer.HasExited && clock.Elapsed < Patience)
                        Thread.Sleep(5);
                    Thread.Sleep(random.Next(0, 30));
                    bool wasRunning = !writer.HasExited;
                    if (wasRunning)
                        writer.Kill();
                    writer.WaitForExit();
                    lock (output) Assert.IsTrue(wasRunning, "the writer stopped by itself:\n" + output);
                }

                uint saved = ReadProgress(ProgressPath);
                Assert.That(saved, Is.GreaterThanOrEqualTo(before + 2), "round " + round);
                folder.Restart();
                Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile(), "round " + round);
                Assert.That(GameState.GetCurrency(), Is.EqualTo(saved).Or.EqualTo(saved + 1), "round " + round);
                before = GameState.GetCurrency();
            }
        }
    }

    // The writer the test above kills: it goes on from the save it finds, one currency more per save,
    // and after each save says which it finished. Only that test runs it, in a process of its own.
    [TestFixture, Explicit("run by KilledWriterTests in a process of its own")]
    public class SaveWriter
    {
        [Test]
        public void WriteUntilKilled()
        {
            string progress = Environment.GetEnvironmentVariable("MORVASK_SAVE_WRITER_PROGRESS");
            Assert.IsNotNull(progress, "the progress file is named");
            KeyValueStore.Load();
            GameState.Begin();
            GameState.SetLanguageSetting(2);
            GameState.GetUserKey();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            var clock = Stopwatch.StartNew();
            for (uint amount = GameState.GetCurrency() + 1; clock.Elapsed < TimeSpan.FromMinutes(1); amount++)
            {
                GameState.SetCurrency(amount);
                GameState.SaveGame();
                Assert.IsFalse(GameState.IsDirty(), "save " + amount);
                File.WriteAllText(progress + ".new", amount.ToString(CultureInfo.InvariantCulture));
                DurableFile.Replace(progress + ".new", progress);
            }
        }
    }
}
