using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // Levels loaded by scripts: a request waits for the next frame's start, whoever makes it.
    [TestFixture]
    public class LevelLoadingTests
    {
        static bool Exists(string name)
        {
            return Object.FindObjectsOfType(typeof(GameObject)).Any(o => o.name == name);
        }

        [Test]
        public void LevelsLoadByIndexAndByNameAtTheNextFrame()
        {
            // The packed hierarchy stays for the fixtures after this one.
            GameObject kept = GameObject.Find("Root");
            foreach (Receiver receiver in kept.GetComponentsInChildren<Receiver>())
                Object.DontDestroyOnLoad(receiver.gameObject);
            var lost = new GameObject("Lost");

            Application.LoadLevelAdditive("Third");
            Assert.IsFalse(Exists("Third Marker"), "nothing happens inside the caller's pass");
            CorePlayer.RunFrames(1);
            Assert.IsTrue(Exists("Third Marker") && Exists("Root"), "an additive level joins the scene");

            Application.LoadLevel(1);
            Assert.AreEqual(0, Application.loadedLevel);
            CorePlayer.RunFrames(1);
            Assert.AreEqual(1, Application.loadedLevel);
            Assert.AreEqual("Second", Application.loadedLevelName);
            Assert.IsTrue(Exists("Second Marker"));
            Assert.IsTrue(lost == null, "the old level's objects are gone");
            Assert.IsTrue(kept != null, "but not what was kept");
            Assert.IsTrue(GameObject.Find("Root/Child/Grandchild") != null, "each kept, the hierarchy stays");

            Application.LoadLevel("Third");
            CorePlayer.RunFrames(1);
            Assert.AreEqual(2, Application.loadedLevel);
            Assert.IsFalse(Exists("Second Marker"));
            Assert.IsTrue(kept != null);

            CorePlayer.TakeLog();
            Application.LoadLevel("Fourth");
            Application.LoadLevel(7);
            CorePlayer.RunFrames(1);
            Assert.AreEqual(2, Application.loadedLevel);
            Assert.AreEqual(2,
                            CorePlayer.TakeLog().Count(e => e.Contains("couldn't be loaded because it has not been " +
                                                                       "added to the build settings")));
        }
    }
}
