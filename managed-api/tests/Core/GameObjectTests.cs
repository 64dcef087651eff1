using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // Game objects made, found, tagged, activated and messaged by scripts; the packed level has
    // Root/Child/Grandchild and the inactive Sleeper/Awake Child, each with a Receiver, and a Level
    // Dozer that switches itself off as it wakes.
    [TestFixture]
    public class GameObjectTests
    {
        // The engine class or script class of a component, from its text form "name (class)".
        static string Kind(Component component)
        {
            string text = component.ToString();
            return text.Substring(text.LastIndexOf('(') + 1).TrimEnd(')');
        }

        [Test]
        public void ComponentsAreAddedByTypeAndByName()
        {
            var gameObject = new GameObject("Adder", typeof(Probe), typeof(SubProbe), typeof(Probe));
            Assert.AreEqual(new[] { "VarurIzorov.Transform", "Probe", "SubProbe", "Probe" },
                            gameObject.GetComponents(typeof(Component)).Select(Kind).ToArray(),
                            "every type of the array in order, repeats included");
            Assert.IsInstanceOf<Ticker>(gameObject.AddComponent("Ticker"), "a script class by name");
            Assert.IsNotNull(gameObject.AddComponent<Receiver>());
            Assert.IsNull(gameObject.AddComponent((Type)null));

            CorePlayer.TakeLog();
            var refusals = new[] {
                new { name = "Nonexistent", text = "Can't add component because class 'Nonexistent' doesn't exist!" },
                new { name = "VarurIzorov.Material",
                      text = "Can't add component because 'Material' is not derived from Component." },
            };
            foreach (var refusal in refusals)
            {
                Assert.IsNull(gameObject.AddComponent(refusal.name), refusal.name);
                Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(), refusal.text), refusal.text);
            }
            Object.DestroyImmediate(gameObject);
        }

        [Test]
        public void ComponentsAreFoundByEngineClassScriptClassInterfaceAndName()
        {
            var gameObject = new GameObject("Finder", typeof(SubProbe), typeof(Receiver));
            var sub = gameObject.GetComponent<SubProbe>();
            Assert.IsTrue(gameObject.GetComponent(typeof(Probe)) == sub, "a subclass matches");
            Assert.IsTrue(gameObject.GetComponent(typeof(IHearing)) == gameObject.GetComponent<Receiver>(),
                          "an interface matches its implementations");
            Assert.AreEqual("VarurIzorov.Transform", Kind(gameObject.GetComponent(typeof(Component))),
                            "an engine class matches what derives from it");
            Assert.IsTrue(gameObject.GetComponent(typeof(Behaviour)) == sub);
            Assert.IsTrue(gameObject.GetComponent("SubProbe") == sub);
            Assert.AreEqual("VarurIzorov.Transform", Kind(gameObject.GetComponent("Transform")));
            Assert.IsNull(gameObject.GetComponent(typeof(Ticker)));
            Assert.IsNull(gameObject.GetComponent("Nothing"));
            Assert.IsTrue(sub.GetComponent<Receiver>() == gameObject.GetComponent<Receiver>(), "from a sibling");
            Assert.AreEqual(2, sub.GetComponents(typeof(Behaviour)).Length);
            Assert.IsInstanceOf<Probe[]>(gameObject.GetComponents<Probe>());
            gameObject.active = false;
            Assert.IsTrue(sub.GetComponent<Receiver>() != null, "an inactive game object's components are found");
            Object.DestroyImmediate(gameObject);
        }

        // A type's answer is worked out once: later searches and additions of it, on other game
        // objects, must answer as the first did.
        [Test]
        public void ATypeAnswersAlikeOnEveryGameObjectAfterItsFirstUse()
        {
            var types = new[] { typeof(Probe), typeof(SubProbe), typeof(Ticker), typeof(Receiver) };
            for (int round = 0; round < 2; ++round)
                foreach (Type type in types)
                {
                    string what = type.Name + " in round " + round;
                    var gameObject = new GameObject("Repeat");
                    Assert.IsNull(gameObject.GetComponent(type), what + ": missing before it is added");
                    Assert.IsNull(gameObject.GetComponent(typeof(Behaviour)), what + ": no behaviour yet");
                    Component added = gameObject.AddComponent(type);
                    Assert.IsInstanceOf(type, added, what);
                    Assert.IsTrue(gameObject.GetComponent(type) == added, what + ": found once added");
                    Assert.IsTrue(gameObject.GetComponent(typeof(Behaviour)) == added, what + ": as a behaviour");
                    Assert.AreEqual("VarurIzorov.Transform", Kind(gameObject.GetComponent(typeof(Transform))), what);
                    Assert.IsNull(gameObject.GetComponent(type == typeof(Receiver) ? typeof(Probe) : typeof(Receiver)),
                                  what + ": another script class is not matched");
                    Object.DestroyImmediate(gameObject);
                }
        }

        [Test]
        public void ComponentsInChildrenCountInactiveGameObjectsOnlyWhenAsked()
        {
            GameObject sleeper = GameObject.Find("Sleeper");
            Assert.IsNull(sleeper, "an inactive root is not found");
            Receiver root = Object.FindObjectsOfType(typeof(Receiver)).Cast<Receiver>().First(r => r.name == "Root");
            Assert.AreEqual(new[] { "Root", "Child", "Grandchild" },
                            root.GetComponentsInChildren<Receiver>().Select(r => r.name).ToArray(), "depth first");
            Assert.AreEqual(3, root.gameObject.GetComponentsInChildren(typeof(Receiver), true).Length);
            Assert.AreEqual(1, root.gameObject.GetComponents<Receiver>().Length);
            Assert.AreEqual(new[] { "VarurIzorov.Transform", "Receiver" },
                            root.GetComponentsInChildren(typeof(Component)).Take(2).Select(Kind).ToArray());
        }

        [Test]
        public void GameObjectsAreFoundByNamePathAndTag()
        {
            GameObject child = GameObject.Find("Root/Child");
            Assert.IsNotNull(child);
            Assert.IsTrue(GameObject.Find("/Root/Child") == child, "a leading slash names the same path");
            Assert.IsTrue(GameObject.Find("Root").CompareTag("Enemy"));
            Assert.IsTrue(GameObject.FindGameObjectWithTag("Enemy") == GameObject.Find("Root"));
            Assert.IsTrue(GameObject.FindWithTag("Enemy") == GameObject.FindGameObjectWithTag("Enemy"));
            Assert.AreEqual(new[] { "Root" }, GameObject.FindGameObjectsWithTag("Enemy").Select(g => g.name));
            Assert.IsNull(GameObject.FindGameObjectWithTag("Pickup"), "only the inactive Sleeper has it");
            GameObject[] none = GameObject.FindGameObjectsWithTag("Unused");
            Assert.IsNotNull(none);
            Assert.IsEmpty(none);
            Assert.IsNull(GameObject.Find("Root/Nobody"));

            var undefined = new TestDelegate[] {
                () => GameObject.FindGameObjectWithTag("Undefined"),
                () => GameObject.FindGameObjectsWithTag("Undefined"),
                () => child.CompareTag("Undefined"),
                () => child.tag = "Undefined",
                () => child.GetComponent<Receiver>().CompareTag("Undefined"),
            };
            foreach (TestDelegate call in undefined)
                Assert.AreEqual("Tag: Undefined is not defined!", Assert.Throws<ZiruzException>(call).Message);
            Assert.AreEqual("Untagged", child.tag, "a refused tag leaves the old one");
        }

        [Test]
        public void TagsLayersAndStaticFlags()
        {
            var gameObject = new GameObject("Tagged", typeof(Probe));
            var probe = gameObject.GetComponent<Probe>();
            probe.tag = "Pickup";
            Assert.AreEqual("Pickup", gameObject.tag);
            Assert.IsTrue(probe.CompareTag("Pickup"));
            Assert.IsFalse(gameObject.CompareTag("Enemy"));
            gameObject.layer = 9;
            Assert.AreEqual(9, gameObject.layer);
            CorePlayer.TakeLog();
            gameObject.layer = 40;
            Assert.AreEqual(9, gameObject.layer, "a layer outside 0 to 31 is refused");
            Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(), "The layer needs to be in the range [0...31]"));
            gameObject.isStatic = true;
            Assert.IsFalse(gameObject.isStatic);
            Assert.IsFalse(gameObject.isStaticBatchable);
            Assert.IsTrue(gameObject.gameObject == gameObject);
            Object.DestroyImmediate(gameObject);
            Assert.Throws<NullReferenceException>(() =>
                                                  { bool b = gameObject.isStatic; });
        }

        [Test]
        public void ActivityOfOneGameObjectOrOfItsWholeHierarchy()
        {
            var root = (GameObject)Object.Instantiate(GameObject.Find("Root"));
            Receiver[] receivers = root.GetComponentsInChildren<Receiver>();
            GameObject child = receivers[1].gameObject;
            root.active = false;
            Assert.IsFalse(root.active);
            Assert.IsTrue(child.active, "the children keep their own state");
            Assert.IsTrue(receivers[1].active, "a component follows its own game object's state");
            root.SetActiveRecursively(false);
            Assert.IsFalse(child.active);
            receivers[2].active = true;
            Assert.IsTrue(receivers[2].gameObject.active, "a component activates its game object");
            root.SetActiveRecursively(true);
            Assert.IsTrue(receivers.All(r => r.active));
            Object.DestroyImmediate(root);
        }

        // Switched off inside its own Awake, a behaviour hears OnDisable and nothing more (no OnEnable,
        // Start, Update or OnGUI) until it is switched on again; then it hears each once.
        [Test]
        public void ABehaviourSwitchedOffInItsAwakeWaitsUntilItIsSwitchedOn()
        {
            Assert.AreEqual(new[] { "Level Dozer Awake", "Level Dozer OnDisable" },
                            DozesOffInAwake.Heard.Where(e => e.StartsWith("Level Dozer ")).ToArray(),
                            "the packed level's, which deactivates its game object");
            var cases = new[] {
                new { what = "deactivating its game object", disables = false, addedInactive = false },
                new { what = "deactivating its game object as it is activated", disables = false,
                      addedInactive = true },
                new { what = "disabling itself", disables = true, addedInactive = false },
            };
            foreach (var c in cases)
            {
                DozesOffInAwake.Heard.Clear();
                DozesOffInAwake.DisablesItself = c.disables;
                var gameObject = new GameObject("Dozer");
                gameObject.active = !c.addedInactive;
                var dozer = (DozesOffInAwake)gameObject.AddComponent(typeof(DozesOffInAwake));
                if (c.addedInactive)
                    gameObject.active = true;
                CorePlayer.RunFrames(2);
                Assert.AreEqual(new[] { "Dozer Awake", "Dozer OnDisable" }, DozesOffInAwake.Heard, c.what);
                Assert.AreEqual(c.disables, gameObject.active, c.what);

                DozesOffInAwake.Heard.Clear();
                if (c.disables)
                    dozer.enabled = true;
                else
                    gameObject.active = true;
                CorePlayer.RunFrames(1);
                List<string> heard = DozesOffInAwake.Heard;
                Assert.AreEqual(new[] { "Dozer OnEnable", "Dozer Start" }, heard.Take(2).ToArray(),
                                c.what + ", on again");
                Assert.AreEqual(1, heard.Count(e => e == "Dozer Update"), c.what + ", on again");
                CollectionAssert.Contains(heard, "Dozer OnGUI", c.what + ", on again");
                Object.DestroyImmediate(gameObject);
            }
        }

        [Test]
        public void MessagesReachTheGameObjectItsAncestorsOrItsDescendants()
        {
            GameObject child = GameObject.Find("Root/Child");
            Journal.Take();
            var cases = new[] {
                new { send = (Action)(() => child.SendMessage("Hear", "one")), heard = new[] { "Child heard one" } },
                new { send = (Action)(() => child.SendMessageUpwards("Hear", 2)),
                      heard = new[] { "Child heard 2", "Root heard 2" } },
                new { send = (Action)(() => child.BroadcastMessage("Ping")),
                      heard = new[] { "Child pinged", "Grandchild pinged" } },
                new { send = (Action)(() => child.GetComponent<Receiver>().SendMessageUpwards("Ping")),
                      heard = new[] { "Child pinged", "Root pinged" } },
                new { send = (Action)(() => child.GetComponent<Receiver>().BroadcastMessage("Hear", 'c')),
                      heard = new[] { "Child heard c", "Grandchild heard c" } },
                new { send = (Action)(() => child.GetComponent<Receiver>().SendMessage(
                                          "Ping", SendMessageOptions.DontRequireReceiver)),
                      heard = new[] { "Child pinged" } },
            };
            foreach (var c in cases)
            {
                c.send();
                Assert.AreEqual(c.heard, Journal.Take());
            }

            CorePlayer.TakeLog();
            child.SendMessage("Nobody");
            child.SendMessage("Nobody", SendMessageOptions.RequireReceiver);
            child.GetComponent<Receiver>().BroadcastMessage("Nobody", null, SendMessageOptions.RequireReceiver);
            Assert.IsFalse(CorePlayer.Logged(CorePlayer.TakeLog(), "Nobody"), "nobody receiving is no error");
            child.active = false;
            child.SendMessage("Ping");
            Assert.IsEmpty(Journal.Take(), "an inactive game object hears nothing");
            child.active = true;
        }

        [Test]
        public void ADisabledBehavioursCoroutinesKeepRunning()
        {
            var ticker = new GameObject("Ticking", typeof(Ticker)).GetComponent<Ticker>();
            CorePlayer.RunFrames(2);
            int ticks = ticker.ticks;
            Assert.That(ticks, Is.GreaterThan(0));
            ticker.enabled = false;
            CorePlayer.RunFrames(2);
            Assert.AreEqual(ticks + 2, ticker.ticks);
            ticker.gameObject.active = false;
            CorePlayer.RunFrames(2);
            Assert.AreEqual(ticks + 2, ticker.ticks, "deactivating the game object stops them");
            Object.DestroyImmediate(ticker.gameObject);
        }

        [Test]
        public void AComponentWithoutAnEngineObjectRaisesNullReference()
        {
            var detached = new Probe();
            Assert.Throws<NullReferenceException>(() => detached.CompareTag("Enemy"), "no engine object at all");
            Assert.Throws<NullReferenceException>(() =>
                                                  { bool a = detached.active; });
        }
    }
}
