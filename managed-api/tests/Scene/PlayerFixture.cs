using System.IO;
using NUnit.Framework;

namespace Ziruz.Testing.Scene
{
    // One player for the whole assembly (the runtime starts once per process), on an empty level,
    // stepped at 50 frames a second.
    [SetUpFixture]
    public class PlayerFixture
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(PlayerFixture).Assembly.Location),
                                              "../../managed-api/tests/Scene/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }
}
