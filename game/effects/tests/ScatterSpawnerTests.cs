using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The scatter spawners on the player's clock: how many they place, when, where and how turned.
    [TestFixture]
    public class ScatterSpawnerTests
    {
        GameObject m_Prefab, m_Spawner;

        [SetUp]
        public void MakeAPrefabAndASpawner()
        {
            m_Prefab = new GameObject("scattered");
            m_Spawner = new GameObject("spawner");
            m_Spawner.transform.position = new Vector3(10, 0, 0);
            Random.seed = 3;
        }

        [TearDown]
        public void DestroyThem()
        {
            foreach (GameObject spawned in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (spawned.name.StartsWith("scattered") || spawned.name == "spawner")
                    Object.DestroyImmediate(spawned);
        }

        static int Spawned()
        {
            int count = 0;
            foreach (GameObject spawned in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (spawned.name == "scattered(Clone)")
                    ++count;
            return count;
        }

        [Test]
        public void ThreeOverASecondComeAThirdOfASecondApartWithinTheSpread()
        {
            var spawner = m_Spawner.AddComponent<TimedScatterSpawner>();
            spawner.prefabs = new[] { m_Prefab };
            spawner.positionSpread = new Vector3(2, 0, 4);
            spawner.duration = 0.9f;
            PlayerProbe.RunFrames(1, 0);
            // One every 0.3 s, on eighths of a second.
            int[] expected = { 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3 };
            for (int frame = 0; frame < expected.Length; ++frame)
            {
                PlayerProbe.RunFrames(1, 0.125f);
                Assert.AreEqual(expected[frame], Spawned(), "after " + (frame + 1) + " eighths of a second");
            }
            foreach (GameObject spawned in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (spawned.name == "scattered(Clone)")
                {
                    Vector3 offset = spawned.transform.position - m_Spawner.transform.position;
                    Assert.That(Mathf.Abs(offset.x), Is.LessThanOrEqualTo(1f));
                    Assert.AreEqual(0f, offset.y);
                    Assert.That(Mathf.Abs(offset.z), Is.LessThanOrEqualTo(2f));
                    Assert.IsNull(spawned.transform.parent, "set free");
                }
        }

        [Test]
        public void ASharedTurnKeepsItsFirstDrawAndTheTwinAlwaysSpawnsOne()
        {
            var spawner = m_Spawner.AddComponent<TimedScatterSpawner>();
            spawner.prefabs = new[] { m_Prefab };
            spawner.randomizeRotationOnce = true;
            spawner.detached = false;
            PlayerProbe.RunFrames(1, 0);
            PlayerProbe.RunFrames(1, 0.25f);
            PlayerProbe.RunFrames(1, 0.25f);
            Vector3 first = spawner.spawnRotation;
            PlayerProbe.RunFrames(4, 0.25f);
            Assert.AreEqual(3, m_Spawner.transform.childCount, "kept as children");
            Assert.AreEqual(first, spawner.spawnRotation, "one turn for all");
            Quaternion turn = m_Spawner.transform.GetChild(0).rotation;
            foreach (Transform child in m_Spawner.transform)
                Assert.That(Quaternion.Angle(turn, child.rotation), Is.LessThan(0.01f));
            Object.DestroyImmediate(spawner);

            var none = new GameObject("spawner").AddComponent<TimedScatterSpawner>();
            none.prefabs = new[] { m_Prefab };
            none.count = 0;
            var twin = new GameObject("spawner").AddComponent<TimedScatterSpawnerB>();
            twin.prefabs = new[] { m_Prefab };
            twin.count = 0;
            var empty = new GameObject("spawner").AddComponent<TimedScatterSpawnerB>();
            empty.prefabs = new GameObject[0];
            int before = Spawned();
            PlayerProbe.RunFrames(5, 0.3f);
            Assert.AreEqual(1, twin.count);
            Assert.AreEqual(0, none.spawned, "a count of 0 never spawns");
            Assert.AreEqual(before + 1, Spawned(), "the twin's one, and nothing from an empty list");
        }
    }
}
