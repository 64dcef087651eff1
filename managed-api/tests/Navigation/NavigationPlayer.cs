using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Navigation
{
    // One player for the whole assembly, on an empty level with the navigation managers, stepped at
    // 50 frames a second.
    [SetUpFixture]
    public class NavigationPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(NavigationPlayer).Assembly.Location),
                                              "../../managed-api/tests/Navigation/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            NavMeshProbe.Remove();
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        // The engine's fixture meshes: "square", "two-rooms", "strips", "gap" (NavMeshFixtures.h).
        public static void Use(string fixture)
        {
            string folder = Environment.GetEnvironmentVariable("ZIRUZ_NAVMESH_FIXTURES");
            Assert.IsTrue(NavMeshProbe.Install(Path.Combine(folder, fixture + ".tesm")), fixture + " loads");
        }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThan(tolerance),
                        what + ": " + actual + " for " + expected);
        }
    }

    // Each test starts without a mesh and destroys the game objects it made.
    public class NavigationFixture
    {
        readonly System.Collections.Generic.List<GameObject> made = new System.Collections.Generic.List<GameObject>();

        protected NavMeshAgent Agent(Vector3 position)
        {
            var gameObject = new GameObject("walker");
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject.AddComponent<NavMeshAgent>();
        }

        [SetUp]
        public void StartClean()
        {
            NavMeshProbe.Remove();
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (GameObject gameObject in made)
                VarurIzorov.Object.Destroy(gameObject);
            made.Clear();
            PlayerProbe.RunFrames(1, NavigationPlayer.kFrame);
            NavMeshProbe.Remove();
        }
    }
}
