using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    // One player for the whole assembly (the runtime starts once per process), on an empty level,
    // stepped at 50 frames a second. Each test builds its scene from game objects it destroys after.
    [SetUpFixture]
    public class PhysicsPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(PhysicsPlayer).Assembly.Location),
                                              "../../managed-api/tests/Physics/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThan(tolerance),
                        what + ": " + actual + " for " + expected);
        }
    }

    // Gives each test a scene of its own.
    public class SceneFixture
    {
        protected Scene scene;

        [SetUp]
        public void MakeTheScene() { scene = new Scene(); }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }
    }

    // Game objects made by one test, destroyed with the frame that ends it.
    public class Scene
    {
        readonly System.Collections.Generic.List<GameObject> made = new System.Collections.Generic.List<GameObject>();

        public GameObject Make(string name, Vector3 position, params System.Type[] components)
        {
            var gameObject = new GameObject(name, components);
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        // A static box of that size whose centre is at position.
        public BoxCollider Box(string name, Vector3 position, Vector3 size)
        {
            var box = Make(name, position, typeof(BoxCollider)).GetComponent<BoxCollider>();
            box.size = size;
            return box;
        }

        // A floor whose top is at y = 0.
        public BoxCollider Floor() { return Box("Floor", new Vector3(0f, -0.5f, 0f), new Vector3(40f, 1f, 40f)); }

        public void Clear()
        {
            foreach (GameObject gameObject in made)
                Object.Destroy(gameObject);
            made.Clear();
            PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
        }
    }
}
