using System.IO;
using NUnit.Framework;
using Ziruz.Testing;

namespace Morvask.Tests
{
    // One player for a whole game test assembly (the runtime starts once per process) on an empty
    // level: the game's singletons look themselves up among its objects, and what the game logs
    // reaches the engine log and its callback. Compiled into each assembly that runs it.
    [SetUpFixture]
    public class GamePlayer
    {
        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(GamePlayer).Assembly.Location),
                                              "../../game/test-support/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }
}
