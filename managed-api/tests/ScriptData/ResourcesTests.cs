using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.ScriptData
{
    // The packed resource paths: "enemies/wolf" and "enemies/packs/bear" name two prefabs of the shared
    // assets, "enemiesbeyond" the wolf again (a path that only starts like the folder), and
    // "config/greeting" a text asset holding a zero byte, "linked/pair" a prefab of two script
    // components.
    [TestFixture]
    public class ResourcesTests
    {
        static string[] Names(Object[] objects) { return objects.Select(o => o.name).ToArray(); }

        [Test]
        public void LoadFindsAPathInAnyCaseAndMatchesTheType()
        {
            var wolf = Resources.Load("Enemies/WOLF") as GameObject;
            Assert.IsNotNull(wolf, "any type: the game object itself");
            Assert.AreEqual("Wolf", wolf.name);
            Assert.AreSame(wolf.transform, Resources.Load("enemies/wolf", typeof(Transform)),
                           "a game object's component of the type");
            Assert.IsNull(Resources.Load("enemies/wolf", typeof(Carrier)));
            Assert.IsNull(Resources.Load("enemies/fox"));
            Assert.IsNull(Resources.Load("enemies"), "a folder is no asset");
            Assert.Throws<NullReferenceException>(() => Resources.Load("enemies/wolf", null));
            Assert.IsNull(Resources.LoadAssetAtPath("Assets/Enemies/Wolf.prefab", typeof(GameObject)));
        }

        [Test]
        public void LoadAllTakesAFolderAndWhatLiesBelowIt()
        {
            CollectionAssert.AreEqual(new[] { "Bear", "Wolf" }, Names(Resources.LoadAll("Enemies")));
            CollectionAssert.AreEqual(new[] { "Bear" }, Names(Resources.LoadAll("enemies/packs")));
            CollectionAssert.AreEqual(new[] { "greeting", "Bear", "Wolf", "Wolf", "Pair" },
                                      Names(Resources.LoadAll("")), "every entry");
            Assert.AreEqual(4, Resources.LoadAll("", typeof(Transform)).Length);
            Assert.AreEqual(0, Resources.LoadAll("enemies/fox").Length);
            Assert.Throws<NullReferenceException>(() => Resources.LoadAll("enemies", null));
        }

        [Test]
        public void ATextAssetGivesItsTextUpToAZeroByteAndAllItsBytes()
        {
            var greeting = Resources.Load("config/greeting", typeof(TextAsset)) as TextAsset;
            Assert.IsNotNull(greeting);
            Assert.AreEqual("Grüße", greeting.text);
            Assert.AreEqual(greeting.text, greeting.ToString());
            byte[] expected = System.Text.Encoding.UTF8.GetBytes("Grüße\0after the zero");
            CollectionAssert.AreEqual(expected, greeting.bytes);
            Assert.IsNull(Resources.Load("config/greeting", typeof(GameObject)));
        }

        [Test]
        public void FindingAllObjectsIncludesAssetsThatTheSceneSearchLeavesOut()
        {
            var wolf = (GameObject)Resources.Load("enemies/wolf");
            Assert.Contains(wolf, Resources.FindObjectsOfTypeAll(typeof(GameObject)));
            Assert.Contains(wolf, Object.FindObjectsOfTypeAll(typeof(GameObject)));
            CollectionAssert.DoesNotContain(Object.FindObjectsOfType(typeof(GameObject)), wolf);
            Assert.Contains(GameObject.Find("Hero"), Resources.FindObjectsOfTypeAll(typeof(GameObject)));
        }

        [Test]
        public void AnUnloadedAssetIsReadAgainByTheNextLoad()
        {
            Func<bool> bearLoaded = () => Names(Resources.FindObjectsOfTypeAll(typeof(GameObject))).Contains("Bear");
            var bear = (GameObject)Resources.Load("enemies/packs/bear");
            Assert.IsTrue(bearLoaded());
            int instanceID = bear.GetInstanceID();
            Resources.UnloadAsset(bear.transform);
            Resources.UnloadAsset(bear);
            Assert.IsFalse(bearLoaded(), "no longer in memory");
            var again = (GameObject)Resources.Load("enemies/packs/bear");
            Assert.AreEqual("Bear", again.name);
            Assert.AreEqual(instanceID, again.GetInstanceID(), "read again under its identifier");
            Resources.UnloadAsset(null);
        }

        [Test]
        public void GetComponentInChildrenSearchesDepthFirstByActivity()
        {
            GameObject hero = GameObject.Find("Hero");
            Transform sidekick = hero.transform.Find("Sidekick");
            Assert.AreSame(hero.GetComponent<Carrier>(), hero.GetComponentInChildren<Carrier>(), "itself first");
            Assert.AreSame(hero.GetComponent<Secretive>(), hero.transform.GetComponentInChildren(typeof(Secretive)));
            Assert.IsNull(sidekick.GetComponentInChildren<Secretive>(), "never its parent");
            hero.active = false;
            try
            {
                Assert.AreSame(sidekick.GetComponent<Carrier>(), hero.GetComponentInChildren<Carrier>(),
                               "an inactive game object offers only its active children's components");
            }
            finally
            {
                hero.active = true;
            }
        }
    }
}
