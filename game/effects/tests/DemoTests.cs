using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Effects.Tests
{
    // The shipped demo as the player runs it: its data names the engine's and the game's assemblies,
    // its boot scene goes on to the harbour, and the game's spinner on the pier turns it about its up
    // axis, 30 degrees a second. The boot keeps its settings and save in a folder of the test's own.
    [TestFixture]
    public class DemoTests
    {
        const float kFrame = 0.05f;
        string home;

        [TestFixtureSetUp]
        public void StartTheDemo()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-demo-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            string application = Path.Combine(Path.GetDirectoryName(typeof(DemoTests).Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (Application.loadedLevelName != "Title" && clock.Elapsed.TotalSeconds < 60)
                PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Title", Application.loadedLevelName, "the boot scene loads the harbour as the title scene");
            PlayerProbe.RunFrames(2, kFrame);
        }

        [TestFixtureTearDown]
        public void ShutTheDemoDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }

        [Test]
        public void TheDemoLoadsItsScriptsAndThePierSpins()
        {
            GameObject pier = GameObject.Find("Pier");
            Assert.IsNotNull(pier);
            UpSpinner spinner = pier.GetComponent<UpSpinner>();
            Assert.IsNotNull(spinner, "the pier's script component is the game's UpSpinner");
            Assert.IsInstanceOf<MonoBehaviour>(spinner);
            Assert.AreEqual(30f, spinner.degreesPerSecond, "the packed field");

            Quaternion before = pier.transform.localRotation;
            PlayerProbe.RunFrames(10, kFrame);
            Quaternion after = pier.transform.localRotation;
            Quaternion turn = Quaternion.Inverse(before) * after;
            Vector3 axis;
            float degrees;
            turn.ToAngleAxis(out degrees, out axis);
            Assert.AreEqual(15f, degrees, 0.05f, "10 frames of 0.05 s at 30 degrees a second");
            Assert.AreEqual(1f, Vector3.Dot(axis, Vector3.up), 1e-4f, "about the up axis");
        }
    }
}
