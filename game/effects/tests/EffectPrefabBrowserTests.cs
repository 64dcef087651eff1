using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The prefab browser over the test player's resource folders: a one-shot "Spark Burst", looping
    // "Ember" (with a particle system on a child) and "Smoke", and looping "Mist" beside a text asset.
    [TestFixture]
    public class EffectPrefabBrowserTests
    {
        EffectPrefabBrowser m_Browser;

        [SetUp]
        public void StartIt()
        {
            m_Browser = new GameObject("browser").AddComponent<EffectPrefabBrowser>();
            PlayerProbe.RunFrames(1, 0.25f);
        }

        [TearDown]
        public void DestroyIt() { Object.DestroyImmediate(m_Browser.gameObject); }

        static string[] Names(Object[] objects)
        {
            var names = new string[objects.Length];
            for (int i = 0; i < objects.Length; ++i)
                names[i] = objects[i].name;
            return names;
        }

        [Test]
        public void TheLoopingEffectsAreMadeOnceHiddenUnderTheBrowser()
        {
            Assert.AreEqual(new[] { "Spark Burst" }, Names(m_Browser.oneShotPrefabs));
            Assert.AreEqual(new[] { "Ember", "Smoke" }, Names(m_Browser.loopPrefabsA));
            Assert.AreEqual(new[] { "Mist" }, Names(m_Browser.loopPrefabsB), "the folder's game objects alone");
            Assert.AreEqual(3, m_Browser.transform.childCount, "the looping copies, not the one-shot");
            foreach (BrowserEntry entry in m_Browser.entriesA)
            {
                Assert.IsFalse(entry.instance.active, entry.name + " hidden");
                Assert.AreSame(m_Browser.transform, entry.instance.transform.parent);
                Assert.IsFalse(entry.selected || entry.wasSelected);
            }
            Assert.AreEqual(new[] { 1, 0 },
                            new[] { m_Browser.entriesA[0].particleSystems.Length,
                                    m_Browser.entriesA[1].particleSystems.Length },
                            "the particle systems of the copy's children too");
        }

        [Test]
        public void OneEntryOfAFolderIsShownAtATimeAndAnotherFolderHidesIt()
        {
            m_Browser.ChooseTab(2);
            Assert.AreEqual(new[] { false, true, false },
                            new[] { m_Browser.tabOneOn, m_Browser.tabTwoOn, m_Browser.tabThreeOn });
            PlayerProbe.RunFrames(1, 0.25f);
            Assert.AreEqual(2, m_Browser.shownFolder);

            BrowserEntry ember = m_Browser.entriesA[0], smoke = m_Browser.entriesA[1];
            ember.selected = true;
            m_Browser.Show(ember, 2);
            Assert.IsTrue(ember.instance.active && ember.selected && ember.wasSelected, "ember shown");
            Assert.IsTrue(ember.particleSystems[0].isPlaying, "its particles restarted");

            smoke.selected = true;
            m_Browser.Show(smoke, 2);
            Assert.IsTrue(smoke.instance.active, "smoke shown at once");
            Assert.IsFalse(ember.selected, "ember's toggle turned off");
            Assert.IsTrue(ember.instance.active, "and ember still shown until its own pass");
            m_Browser.Show(ember, 2);
            Assert.IsFalse(ember.instance.active || ember.wasSelected, "ember hidden on its pass");

            m_Browser.ChooseTab(3);
            PlayerProbe.RunFrames(1, 0.25f);
            Assert.IsFalse(smoke.instance.active || smoke.selected || smoke.wasSelected,
                           "another folder hides everything");
            BrowserEntry mist = m_Browser.entriesB[0];
            mist.selected = true;
            m_Browser.Show(mist, 3);
            Assert.IsTrue(mist.instance.active);
            m_Browser.ChooseTab(2);
            Assert.IsTrue(mist.instance.active, "until the next update");
            PlayerProbe.RunFrames(1, 0.25f);
            Assert.IsFalse(mist.instance.active, "hidden in the next update");
        }

        [Test]
        public void OneShotsLiveTenSecondsAndWhatIsNoGameObjectIsNotScheduled()
        {
            GameObject spark = m_Browser.SpawnOneShot(m_Browser.oneShotPrefabs[0]);
            Assert.IsNotNull(spark);
            PlayerProbe.RunFrames(39, 0.25f);
            Assert.IsTrue(spark != null, "alive at 9.75 s");
            PlayerProbe.RunFrames(2, 0.25f);
            Assert.IsTrue(spark == null, "gone after 10 s");

            Object notes = Resources.Load("effects/loopingb/notes");
            Assert.IsNotNull(notes);
            Assert.IsNull(m_Browser.SpawnOneShot(notes), "a text asset makes no game object");
        }
    }
}
