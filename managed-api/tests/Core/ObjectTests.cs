using System;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // Null semantics, cloning, destruction, search by type, names and the text form of engine
    // objects as scripts see them.
    [TestFixture]
    public class ObjectTests
    {
        // A second managed object standing for the same engine object, as a reference kept across a
        // rebinding would be.
        static GameObject SecondWrapperOf(GameObject gameObject)
        {
            var other = (GameObject)FormatterServices.GetUninitializedObject(typeof(GameObject));
            typeof(Object)
                .GetField("m_InstanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(other, gameObject.GetInstanceID());
            return other;
        }

        [Test]
        public void ADestroyedObjectComparesEqualToNullAndLiveWrappersOfOneObjectAreEqual()
        {
            var live = new GameObject("live");
            var doomed = new GameObject("doomed");
            GameObject second = SecondWrapperOf(live);
            Object.DestroyImmediate(doomed);

            Assert.IsTrue(doomed == null, "a destroyed object equals null");
            Assert.IsFalse(doomed != null);
            Assert.IsFalse(doomed, "and converts to false");
            Assert.IsTrue(doomed.Equals(null));
            Assert.IsTrue(doomed.Equals("not an object"), "anything not an object counts as null");
            Assert.IsTrue(live, "a live object converts to true");
            Assert.IsFalse(live.Equals("not an object"));
            Assert.IsFalse(live == doomed);
            Assert.IsFalse(ReferenceEquals(live, second));
            Assert.IsTrue(live == second, "two wrappers of one object are equal");
            Assert.IsTrue(live.Equals(second));
            Assert.AreEqual(live.GetHashCode(), second.GetHashCode());
            Assert.AreEqual(live.GetInstanceID(), live.GetHashCode());
            Assert.IsFalse(live == new GameObject("other"));
            Assert.IsTrue(new Behaviour() == null, "a wrapper never bound stands for nothing");
        }

        // Null compares alike on either side, for a live object, a destroyed one, a second wrapper
        // that has only the instance ID of a live object, and a wrapper never bound; each equals
        // itself.
        [Test]
        public void NullComparesAlikeOnEitherSide()
        {
            var live = new GameObject("live");
            var doomed = new GameObject("doomed");
            Object.DestroyImmediate(doomed);
            var cases = new[] {
                new { name = "live", wrapper = (Object)live, isNull = false },
                new { name = "destroyed", wrapper = (Object)doomed, isNull = true },
                new { name = "second wrapper", wrapper = (Object)SecondWrapperOf(live), isNull = false },
                new { name = "never bound", wrapper = (Object) new Behaviour(), isNull = true },
            };
            foreach (var c in cases)
            {
                Object same = c.wrapper;
                Assert.AreEqual(c.isNull, c.wrapper == null, c.name + " == null");
                Assert.AreEqual(c.isNull, null == c.wrapper, "null == " + c.name);
                Assert.AreEqual(!c.isNull, c.wrapper != null, c.name + " != null");
                Assert.AreEqual(!c.isNull, null != c.wrapper, "null != " + c.name);
                Assert.AreEqual(!c.isNull, (bool)c.wrapper, c.name + " as a bool");
                Assert.IsTrue(c.wrapper == same, c.name + " equals itself");
                Assert.IsFalse(c.wrapper != same, c.name + " differs not from itself");
            }
        }

        [Test]
        public void InstantiateClonesAndRefusesNullWithItsOwnMessage()
        {
            var source = new GameObject("Source", typeof(Probe));
            var clone = (GameObject)Object.Instantiate(source);
            Assert.AreEqual("Source(Clone)", clone.name);
            Assert.IsTrue(clone != source);
            Assert.IsNotNull(clone.GetComponent<Probe>(), "the components come along");
            var placed = (GameObject)Object.Instantiate(source, new Vector3(1, 2, 3), Quaternion.identity);
            Assert.AreEqual("Source(Clone)", placed.name);

            var plain = Assert.Throws<ArgumentException>(() => Object.Instantiate(null));
            var positioned =
                Assert.Throws<ArgumentException>(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity));
            StringAssert.Contains("instantiate is null", plain.Message);
            StringAssert.Contains("instantiate at a position is null", positioned.Message);

            Object.DestroyImmediate(source);
            Assert.Throws<NullReferenceException>(() => Object.Instantiate(source), "a dead source is no object");
        }

        [Test]
        public void DestroyWaitsForItsDelayButDisablesBehavioursAtOnce()
        {
            var delayed = new GameObject("delayed");
            Object.Destroy(delayed, 0.05f);
            CorePlayer.RunFrames(1);
            Assert.IsTrue(delayed != null, "not before the delay");
            CorePlayer.RunFrames(3);
            Assert.IsTrue(delayed == null);

            var root = (GameObject)Object.Instantiate(GameObject.Find("Root"));
            Receiver[] receivers = root.GetComponentsInChildren<Receiver>();
            GameObject child = receivers[1].gameObject;
            GameObject grandchild = receivers[2].gameObject;
            Object.Destroy(root);
            Assert.IsTrue(root != null, "the destruction itself waits for the frame");
            Assert.IsFalse(root.GetComponent<Receiver>().enabled, "the game object's behaviours stop at once");
            Assert.IsFalse(child.GetComponent<Receiver>().enabled, "and its children's");
            Assert.IsTrue(grandchild.GetComponent<Receiver>().enabled, "but not further down");
            CorePlayer.RunFrames(1);
            Assert.IsTrue(root == null && child == null && grandchild == null);

            Assert.DoesNotThrow(() => Object.Destroy(null));
            Assert.DoesNotThrow(() => Object.DestroyImmediate(null));
            var behaviour = new GameObject("holder", typeof(Probe)).GetComponent<Probe>();
            Object.DestroyObject(behaviour);
            Assert.IsFalse(behaviour.enabled, "a behaviour alone is disabled too");
        }

        [Test]
        public void FindObjectsOfTypeSeesLiveSceneObjectsOfTheTypeAndItsSubclasses()
        {
            var probe = new GameObject("probe", typeof(Probe)).GetComponent<Probe>();
            var sub = new GameObject("sub", typeof(SubProbe)).GetComponent<SubProbe>();
            var hidden = new GameObject("hidden", typeof(Probe));
            hidden.active = false;

            Object[] found = Object.FindObjectsOfType(typeof(Probe));
            Assert.IsInstanceOf<Probe[]>(found, "the array is of the type asked for");
            CollectionAssert.IsSubsetOf(new Object[] { probe, sub }, found);
            CollectionAssert.DoesNotContain(found, hidden.GetComponent<Probe>(), "inactive game objects are left out");
            CollectionAssert.AreEqual(found, Object.FindSceneObjectsOfType(typeof(Probe)));
            Assert.IsTrue(Object.FindObjectOfType(typeof(Probe)) == found[0]);
            Assert.That(found.Select(o => o.GetInstanceID()), Is.Ordered, "in instance-ID order");
            Assert.IsNull(Object.FindObjectOfType(typeof(Ticker)), "no live instance gives null");
            Assert.That(Object.FindObjectsOfTypeIncludingAssets(typeof(Object)).Length,
                        Is.GreaterThan(Object.FindObjectsOfType(typeof(Object)).Length), "assets come along");
            Assert.IsTrue(Object.FindObjectsOfType(typeof(GameObject)).Contains(probe.gameObject));

            CorePlayer.TakeLog();
            Assert.Throws<NullReferenceException>(() => Object.FindObjectOfType(typeof(string)));
            Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(), "FindAllObjectsOfType: The type has to be derived " +
                                                                      "from VarurIzorov.Object. Type is String."));
            Assert.IsNull(Object.FindObjectsOfType(null));
            Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(), "FindAllObjectsOfType: Invalid Type"));
            foreach (Object o in new Object[] { probe, sub, hidden })
                Object.DestroyImmediate(o is Component ? ((Component)o).gameObject : o);
        }

        [Test]
        public void NamesHideFlagsAndTheTextForm()
        {
            var gameObject = new GameObject("Named", typeof(Probe));
            var probe = gameObject.GetComponent<Probe>();
            Assert.AreEqual("Named", probe.name, "a component has its game object's name");
            probe.name = "Renamed";
            Assert.AreEqual("Renamed", gameObject.name);
            gameObject.hideFlags = HideFlags.DontSave;
            Assert.AreEqual(HideFlags.DontSave, gameObject.hideFlags);
            gameObject.hideFlags = (HideFlags)0xF3;
            Assert.AreEqual((HideFlags)3, gameObject.hideFlags, "only the low four bits are kept");

            Assert.AreEqual("Renamed (VarurIzorov.GameObject)", gameObject.ToString());
            Assert.AreEqual("Renamed (Probe)", probe.ToString(), "a script component shows its class");
            Assert.AreEqual("New Game Object", new GameObject().name);
            Object.DestroyImmediate(gameObject);
            Assert.AreEqual("null", gameObject.ToString());
            Assert.Throws<NullReferenceException>(() =>
                                                  { string name = gameObject.name; });
        }
    }
}
