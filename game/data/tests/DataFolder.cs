using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests
{
    // A fresh persistent data path for one test: the engine takes it from XDG_DATA_HOME at every
    // call, and the settings store and the game state start over as a new run would.
    public sealed class DataFolder : IDisposable
    {
        readonly string home;

        public DataFolder()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-data-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            Restart();
        }

        public string Persistent
        {
            get {
                return Application.persistentDataPath;
            }
        }

        // What the next run of the game finds: the files as they are, nothing in memory.
        public void Restart()
        {
            KeyValueStore.Load();
            GameState.Begin();
            LanguageManager.Forget();
        }

        public void Dispose()
        {
            GameState.writeStepReached = null;
            Directory.Delete(home, true);
        }
    }

    // Gives each test of the fixture a data folder of its own, made before the fixture's own set-up
    // and removed after its tear-down.
    public abstract class DataFolderFixture
    {
        protected DataFolder folder;

        [SetUp]
        public void MakeTheFolder() { folder = new DataFolder(); }

        [TearDown]
        public void RemoveTheFolder() { folder.Dispose(); }
    }
}
