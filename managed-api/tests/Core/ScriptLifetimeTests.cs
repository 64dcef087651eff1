using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // Scripts that destroy their own behaviour, or its game object, from inside one of their
    // callbacks; each names what it heard in the journal.
    public abstract class SelfDestroyer : MonoBehaviour
    {
        // What the next one destroys: its game object, else its behaviour.
        public static bool DestroysGameObject;

        protected void Hear(string callback) { Journal.Entries.Add(callback); }

        protected void DestroyItself() { Object.DestroyImmediate(DestroysGameObject ? (Object)gameObject : this); }
    }

    public class DestroyedInAwake : SelfDestroyer
    {
        void Awake()
        {
            Hear("Awake");
            DestroyItself();
        }
        void Start() { Hear("Start"); }
        void Update() { Hear("Update"); }
    }

    // With OnEnable, Awake runs as the behaviour joins its managers.
    public class DestroyedInAwakeBeforeOnEnable : SelfDestroyer
    {
        void Awake()
        {
            Hear("Awake");
            DestroyItself();
        }
        void OnEnable() { Hear("OnEnable"); }
        void Update() { Hear("Update"); }
        void OnGUI() { Hear("OnGUI"); }
    }

    public class DestroyedInOnEnable : SelfDestroyer
    {
        void OnEnable()
        {
            Hear("OnEnable");
            DestroyItself();
        }
        void Start() { Hear("Start"); }
        void Update() { Hear("Update"); }
        void OnGUI() { Hear("OnGUI"); }
    }

    public class DestroyedInMain : SelfDestroyer
    {
        void Main()
        {
            Hear("Main");
            DestroyItself();
        }
        void Start() { Hear("Start"); }
        void Update() { Hear("Update"); }
    }

    public class DestroyedInStart : SelfDestroyer
    {
        void Start()
        {
            Hear("Start");
            DestroyItself();
        }
        void Update() { Hear("Update"); }
    }

    public class DestroyedInStartCoroutine : SelfDestroyer
    {
        IEnumerator Start()
        {
            Hear("Start");
            DestroyItself();
            yield return null;
            Hear("resumed");
        }
        void Update() { Hear("Update"); }
    }

    public class DestroyedInUpdate : SelfDestroyer
    {
        void Update()
        {
            Hear("Update");
            DestroyItself();
        }
        void LateUpdate() { Hear("LateUpdate"); }
    }

    public class DestroyedInOnDisable : SelfDestroyer
    {
        void OnDisable()
        {
            Hear("OnDisable");
            DestroyItself();
        }
        void Update() { Hear("Update"); }
    }

    // Destroys what its message names: "self" its game object, "root" the root of its hierarchy.
    public class DestroyingReceiver : MonoBehaviour
    {
        void Hear(string destroys)
        {
            Journal.Entries.Add(gameObject.name + " heard");
            if (destroys == "self " + gameObject.name)
                Object.DestroyImmediate(gameObject);
            else if (destroys == "root from " + gameObject.name)
                Object.DestroyImmediate(transform.root.gameObject);
        }
    }

    public class ShortCoroutines : MonoBehaviour
    {
        public static int Ended;

        public IEnumerator Short()
        {
            yield return null;
            ++Ended;
        }
    }

    // Has no script asset, so adding it makes one; used by one test only.
    public class OrphanedScript : MonoBehaviour
    {
        void Start()
        {
            StartCoroutine(EveryFrame());
            InvokeRepeating("Tick", 0.0f, 0.01f);
        }
        void Update() { Journal.Entries.Add("orphan Update"); }
        void Tick() { Journal.Entries.Add("orphan Tick"); }

        IEnumerator EveryFrame()
        {
            while (true)
            {
                Journal.Entries.Add("orphan coroutine");
                yield return null;
            }
        }
    }

    public class Counted : MonoBehaviour
    {
        void Update() { Journal.Entries.Add("Update " + name); }
    }

    // The engine reads nothing of a behaviour, game object or script asset once it is destroyed under
    // a running script, and nothing of a coroutine record once both its holders let go.
    [TestFixture]
    public class ScriptLifetimeTests
    {
        // Root with the children A (with a grandchild A1) and B, each with a destroying receiver.
        static GameObject Hierarchy()
        {
            var root = new GameObject("Root", typeof(DestroyingReceiver));
            foreach (string path in new[] { "A", "A/A1", "B" })
            {
                string name = path.Substring(path.LastIndexOf('/') + 1);
                var node = new GameObject(name, typeof(DestroyingReceiver));
                string parent = path.Contains("/") ? path.Substring(0, path.LastIndexOf('/')) : null;
                node.transform.parent = parent == null ? root.transform : root.transform.Find(parent);
            }
            return root;
        }

        static List<string> Problems()
        {
            // LogType: 0 error, 1 assert, 4 exception.
            return CorePlayer.TakeLog()
                .Where(e => e.StartsWith("0|") || e.StartsWith("1|") || e.StartsWith("4|"))
                .ToList();
        }

        // One case: the script of type script is added by type to a game object of its own beside a
        // Counted; then (if any) makes it run its destroying callback. What a script destroys as it
        // wakes, AddComponent gives as null.
        static Action SelfDestruction(Type script, Action<Component> then, bool destroysGameObject,
                                      bool takesGameObject)
        {
            return () =>
            {
                string what = script.Name + (destroysGameObject ? " destroying its game object" : "");
                SelfDestroyer.DestroysGameObject = destroysGameObject;
                var gameObject = new GameObject("counted", typeof(Counted));
                Component added = gameObject.AddComponent(script);
                if (then == null)
                    Assert.IsNull(added, what + ": AddComponent gives what the script destroyed as it woke");
                else
                {
                    Assert.IsNotNull(added, what);
                    then(added);
                }
                CorePlayer.RunFrames(2);
                Journal.Entries.RemoveAll(e => e == "Update counted");
                Assert.IsTrue(added == null, what + ": the behaviour is gone");
                Assert.AreEqual(destroysGameObject || takesGameObject, gameObject == null, what);
                if (gameObject == null)
                    return;
                Assert.IsNull(gameObject.GetComponent(script), what);
                var heard = new List<string>(Journal.Entries);
                CorePlayer.RunFrames(1);
                heard.Add("Update counted");
                Assert.AreEqual(heard, Journal.Entries, what + ": its game object goes on");
                Journal.Entries.Remove("Update counted");
                Object.DestroyImmediate(gameObject);
            };
        }

        // One case: a message sent through Hierarchy(), a broadcast from Root or upwards from A1.
        static Action MessageWalk(string send, string destroys)
        {
            return () =>
            {
                GameObject root = Hierarchy();
                GameObject a1 = root.transform.Find("A/A1").gameObject;
                if (send == "broadcast")
                    root.BroadcastMessage("Hear", destroys);
                else
                    a1.SendMessageUpwards("Hear", destroys);
                if (root != null)
                    Object.DestroyImmediate(root);
            };
        }

        [Test]
        public void AScriptThatDestroysItselfOrItsGameObjectFromAnyCallbackIsNeverTouchedAgain()
        {
            Action<Component> runFrames = c => CorePlayer.RunFrames(2);
            Action<Component> disable = c => ((Behaviour)c).enabled = false;
            // The deferred destructions disable at once, and the disable destroys it.
            Action<Component> destroyGameObject = c => Object.Destroy(c.gameObject);
            Action<Component> destroy = c => Object.Destroy(c);
            var cases = new List<KeyValuePair<string, Action>>();
            var heard = new List<string[]>();
            foreach (bool destroysGameObject in new[] { false, true })
            {
                var scripts = new[] {
                    new { script = typeof(DestroyedInAwake), then = (Action<Component>)null, heard = "Awake" },
                    new { script = typeof(DestroyedInAwakeBeforeOnEnable), then = (Action<Component>)null,
                          heard = "Awake" },
                    new { script = typeof(DestroyedInOnEnable), then = (Action<Component>)null, heard = "OnEnable" },
                    new { script = typeof(DestroyedInMain), then = runFrames, heard = "Main" },
                    new { script = typeof(DestroyedInStart), then = runFrames, heard = "Start" },
                    new { script = typeof(DestroyedInStartCoroutine), then = runFrames, heard = "Start" },
                    new { script = typeof(DestroyedInUpdate), then = runFrames, heard = "Update" },
                    new { script = typeof(DestroyedInOnDisable), then = disable, heard = "OnDisable" },
                    new { script = typeof(DestroyedInOnDisable), then = destroyGameObject, heard = "OnDisable" },
                    new { script = typeof(DestroyedInOnDisable), then = destroy, heard = "OnDisable" },
                };
                foreach (var c in scripts)
                {
                    string by = c.then == destroyGameObject ? " on Destroy(gameObject)"
                                : c.then == destroy         ? " on Destroy"
                                                            : "";
                    string what = c.script.Name + (destroysGameObject ? " destroying its game object" : "") + by;
                    cases.Add(
                        new KeyValuePair<string, Action>(what, SelfDestruction(c.script, c.then, destroysGameObject,
                                                                               c.then == destroyGameObject)));
                    heard.Add(new[] { c.heard });
                }
            }
            // The walks: Root, A, A1, B for a broadcast from Root; A1, A, Root upwards from A1.
            var walks = new[] {
                new { send = "broadcast", destroys = "self Root", heard = new[] { "Root heard" } },
                new { send = "broadcast", destroys = "self A", heard = new[] { "Root heard", "A heard", "B heard" } },
                new { send = "broadcast", destroys = "root from A", heard = new[] { "Root heard", "A heard" } },
                new { send = "broadcast", destroys = "root from A1",
                      heard = new[] { "Root heard", "A heard", "A1 heard" } },
                new { send = "upwards", destroys = "self A1", heard = new[] { "A1 heard", "A heard", "Root heard" } },
                new { send = "upwards", destroys = "self A", heard = new[] { "A1 heard", "A heard", "Root heard" } },
                new { send = "upwards", destroys = "root from A1", heard = new[] { "A1 heard" } },
                new { send = "upwards", destroys = "self Root", heard = new[] { "A1 heard", "A heard", "Root heard" } },
            };
            foreach (var walk in walks)
            {
                cases.Add(new KeyValuePair<string, Action>(walk.send + ", " + walk.destroys,
                                                           MessageWalk(walk.send, walk.destroys)));
                heard.Add(walk.heard);
            }

            CorePlayer.TakeLog();
            for (int i = 0; i < cases.Count; ++i)
            {
                Journal.Take();
                cases[i].Value();
                Assert.AreEqual(heard[i], Journal.Take(), cases[i].Key + ": what the scripts heard");
                Assert.IsEmpty(Problems(), cases[i].Key);
            }
        }

        [Test]
        public void AScriptDestroyedUnderItsBehavioursTakesTheirInstancesCoroutinesAndInvokesAlong()
        {
            var gameObject = new GameObject("orphan", typeof(Counted));
            var before = new HashSet<int>(Object.FindObjectsOfType(typeof(TextAsset)).Select(o => o.GetInstanceID()));
            var behaviour = gameObject.AddComponent<OrphanedScript>();
            Object script =
                Object.FindObjectsOfType(typeof(TextAsset)).Single(o => !before.Contains(o.GetInstanceID()));
            CorePlayer.RunFrames(2);
            List<string> heard = Journal.Take();
            foreach (string callback in new[] { "orphan Update", "orphan Tick", "orphan coroutine" })
                CollectionAssert.Contains(heard, callback, "the script runs before its asset goes");
            CorePlayer.TakeLog();

            Object.DestroyImmediate(script);
            Assert.IsTrue(behaviour == null, "the behaviour let go of its instance");
            CorePlayer.RunFrames(3);
            Assert.AreEqual(Enumerable.Repeat("Update orphan", 3), Journal.Take(), "only the other component runs on");
            Assert.IsEmpty(Problems());
            Object.DestroyImmediate(gameObject);
            Assert.IsEmpty(Problems(), "the behaviour without a script is destroyed quietly");
        }

        [Test]
        public void CoroutineHandlesDroppedByTheTensOfThousandsAreCollectedWhileTheirCoroutinesEnd()
        {
            var runner = new GameObject("Coroutines", typeof(ShortCoroutines)).GetComponent<ShortCoroutines>();
            ShortCoroutines.Ended = 0;
            const int kRounds = 4;
            const int kPerRound = 20000;
            for (int round = 0; round < kRounds; ++round)
            {
                for (int i = 0; i < kPerRound; ++i)
                    runner.StartCoroutine(runner.Short());
                // The collector's thread finalises the dropped handles while the frames end their
                // coroutines.
                GC.Collect();
                CorePlayer.RunFrames(2);
                GC.WaitForPendingFinalizers();
            }
            Assert.AreEqual(kRounds * kPerRound, ShortCoroutines.Ended);
            Object.DestroyImmediate(runner.gameObject);
        }
    }
}
