using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // The boat prefab "boats/skiff" of the shared assets, stored active with a renderer and a Sailor
    // script: an asset sleeps, its clones live in the scene.
    [TestFixture]
    public class PrefabTests
    {
        GameObject m_Clone;

        [SetUp]
        public void Clear() { Sailor.Heard.Clear(); }

        [TearDown]
        public void DestroyTheClone()
        {
            if (m_Clone != null)
                Object.DestroyImmediate(m_Clone);
        }

        [Test]
        public void ALoadedPrefabRunsNoScriptAndItsCloneRunsAll()
        {
            var prefab = (GameObject)Resources.Load("boats/skiff");
            Assert.IsNotNull(prefab);
            CorePlayer.RunFrames(2);
            CollectionAssert.IsEmpty(Sailor.Heard, "no Awake, Start or Update of an asset");
            Assert.IsTrue(prefab.active, "its own flag as stored");
            Assert.IsNotNull(prefab.GetComponentInChildren<Sailor>(), "its components are found as ever");
            CollectionAssert.DoesNotContain(Object.FindObjectsOfType(typeof(Sailor)), prefab.GetComponent<Sailor>());

            m_Clone = (GameObject)Object.Instantiate(prefab);
            CollectionAssert.AreEqual(new[] { "Skiff(Clone) awoke" }, Sailor.Heard);
            CorePlayer.RunFrames(1);
            CollectionAssert.AreEqual(new[] { "Skiff(Clone) awoke", "Skiff(Clone) started", "Skiff(Clone) updated" },
                                      Sailor.Heard);
            Assert.Contains(m_Clone.GetComponent<Sailor>(), Object.FindObjectsOfType(typeof(Sailor)));
        }

        [Test]
        public void APrefabIsNotWokenByActivation()
        {
            var prefab = (GameObject)Resources.Load("boats/skiff");
            CorePlayer.TakeLog();
            prefab.active = true;
            Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(),
                                            "GameObjects stored in assets can not be made active! (Skiff)"));
            prefab.SetActiveRecursively(true);
            CorePlayer.RunFrames(1);
            CollectionAssert.IsEmpty(Sailor.Heard);
        }
    }
}
