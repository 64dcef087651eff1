using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    // One player for the whole assembly (the runtime starts once per process), on an empty level.
    [SetUpFixture]
    public class TerrainPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(TerrainPlayer).Assembly.Location),
                                              "../../managed-api/tests/Terrain/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        // The messages logged since the last take.
        public static string[] Messages()
        {
            return PlayerProbe.TakeLog().Select(entry => entry.Split('|')[1]).ToArray();
        }
    }

    // Gives each test a terrain data asset of its own, destroyed after it, and a log taken empty.
    public abstract class TerrainDataFixture
    {
        protected TerrainData data;

        [SetUp]
        public void MakeTheData()
        {
            data = new TerrainData();
            TerrainPlayer.Messages();
        }

        [TearDown]
        public void DestroyTheData() { VarurIzorov.Object.DestroyImmediate(data); }
    }

    // Keeps the flags of every "OnTerrainChanged" its game object receives.
    public class TerrainChangeRecorder : MonoBehaviour
    {
        public readonly System.Collections.Generic.List<int> flags = new System.Collections.Generic.List<int>();

        void OnTerrainChanged(int changed) { flags.Add(changed); }
    }
}
