using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class TransformHierarchyTests
    {
        static Transform Make(string name, Transform parent)
        {
            Transform t = PlayerProbe.CreateTransform(name);
            t.parent = parent;
            return t;
        }

        static List<string> ChildNames(Transform t)
        {
            var names = new List<string>();
            foreach (Transform child in t)
                names.Add(child.name);
            return names;
        }

        [Test]
        public void ComponentsAndGameObjectsReachTheOneTransformWrapper()
        {
            Transform t = Make("Reached", null);
            Assert.AreSame(t, t.transform);
            Assert.AreSame(t, t.gameObject.transform);
        }

        [Test]
        public void ReparentingKeepsTheWorldPoseAndLinksBothWays()
        {
            Transform parent = Make("Parent", null);
            parent.position = new Vector3(1f, 2f, 3f);
            parent.rotation = Quaternion.Euler(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = Make("Child", null);
            child.position = new Vector3(5f, 0f, 0f);
            child.rotation = Quaternion.Euler(10f, 20f, 30f);

            child.parent = parent;
            Assert.AreSame(parent, child.parent);
            Assert.AreSame(parent, child.root);
            Assert.AreEqual(1, parent.childCount);
            Assert.AreEqual(1, parent.GetChildCount());
            Expect.Near(new Vector3(5f, 0f, 0f), child.position, "world position");
            Expect.SameRotation(Quaternion.Euler(10f, 20f, 30f), child.rotation, "world rotation");
            Expect.Near(Vector3.one, child.lossyScale, "world scale");
            Expect.Near(parent.InverseTransformPoint(new Vector3(5f, 0f, 0f)), child.localPosition, "local position");

            child.parent = null;
            Assert.IsNull(child.parent);
            Assert.AreSame(child, child.root);
            Assert.AreEqual(0, parent.childCount);
            Expect.Near(new Vector3(5f, 0f, 0f), child.position, "world position as a root");
        }

        [Test]
        public void AParentFromBelowIsRefused()
        {
            Transform top = Make("Top", null);
            Transform middle = Make("Middle", top);
            Transform bottom = Make("Bottom", middle);
            top.parent = bottom;
            middle.parent = middle;
            Assert.IsNull(top.parent);
            Assert.AreSame(top, middle.parent);
            Assert.AreSame(middle, bottom.parent);
            Assert.AreSame(top, bottom.root);
        }

        [TestCase(-1)]
        [TestCase(2)] // the child count
        [TestCase(int.MinValue)]
        public void ChildrenOutsideTheListRaise(int index)
        {
            Transform parent = Make("Two", null);
            Make("First", parent);
            Make("Second", parent);
            var raised = Assert.Throws<ZiruzException>(() => parent.GetChild(index));
            Assert.AreEqual("Transform child out of bounds", raised.Message);
        }

        [Test]
        public void ALeafHasNoChildZero()
        {
            Transform leaf = Make("Leaf", null);
            Assert.Throws<ZiruzException>(() => leaf.GetChild(0));
        }

        [Test]
        public void ChildrenComeInTheOrderTheyJoined()
        {
            Transform parent = Make("Ordered", null);
            foreach (string name in new[] { "c", "a", "b" })
                Make(name, parent);
            Assert.AreEqual(new[] { "c", "a", "b" }, ChildNames(parent));
            Assert.AreEqual("a", parent.GetChild(1).name);
        }

        [Test]
        public void EnumerationStopsAtTheNewEndWhenChildrenLeave()
        {
            Transform parent = Make("Shrinking", null);
            for (int i = 0; i < 4; ++i)
                Make("child" + i, parent);
            var seen = new List<string>();
            foreach (Transform child in parent)
            {
                seen.Add(child.name);
                if (seen.Count == 1)
                    parent.GetChild(3).parent = null;
            }
            Assert.AreEqual(new[] { "child0", "child1", "child2" }, seen);

            var enumerator = parent.GetEnumerator();
            while (enumerator.MoveNext())
            {
            }
            enumerator.Reset();
            Assert.IsTrue(enumerator.MoveNext());
            Assert.AreEqual("child0", ((Transform)enumerator.Current).name);
        }

        [Test]
        public void FindFollowsPathsOfChildNames()
        {
            Transform root = Make("FindRoot", null);
            Transform arm = Make("Arm", root);
            Transform hand = Make("Hand", arm);
            Assert.AreSame(arm, root.Find("Arm"));
            Assert.AreSame(hand, root.Find("Arm/Hand"));
            Assert.AreSame(hand, root.FindChild("Arm/Hand"));
            Assert.AreSame(arm, hand.Find(".."));
            Assert.IsNull(root.Find("Hand"), "a grandchild is not a child");
            Assert.IsNull(root.Find("Arm/Nobody"));
        }

        [Test]
        public void IsChildOfHoldsForTheTransformAndItsAncestorsOnly()
        {
            Transform root = Make("Family", null);
            Transform child = Make("Kid", root);
            Transform sibling = Make("Sibling", root);
            Assert.IsTrue(child.IsChildOf(child));
            Assert.IsTrue(child.IsChildOf(root));
            Assert.IsFalse(child.IsChildOf(sibling));
            Assert.IsFalse(root.IsChildOf(child));
            Assert.Throws<System.NullReferenceException>(() => child.IsChildOf(null));
        }

        [Test]
        public void DetachedChildrenKeepTheirWorldPositions()
        {
            Transform parent = Make("Detaching", null);
            parent.position = new Vector3(3f, 0f, 0f);
            parent.rotation = Quaternion.Euler(0f, 45f, 0f);
            var children = new List<Transform>();
            var positions = new List<Vector3>();
            for (int i = 0; i < 3; ++i)
            {
                Transform child = Make("detached" + i, parent);
                child.localPosition = new Vector3(i, 1f, 0f);
                children.Add(child);
                positions.Add(child.position);
            }
            parent.DetachChildren();
            Assert.AreEqual(0, parent.childCount);
            for (int i = 0; i < 3; ++i)
            {
                Assert.IsNull(children[i].parent);
                Expect.Near(positions[i], children[i].position, children[i].name);
            }
        }

        [Test]
        public void ATransformWhoseObjectIsGoneRaises()
        {
            Transform t = Make("Doomed", null);
            VarurIzorov.Object.DestroyImmediate(t.gameObject);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { Vector3 p = t.position; });
            Assert.Throws<System.NullReferenceException>(() => t.position = Vector3.one);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { int n = t.childCount; });
            Assert.Throws<System.NullReferenceException>(() => t.TransformPoint(Vector3.one));
        }

        [Test]
        public void NoTargetMeansNoTurnAndWorldTranslation()
        {
            Transform t = Make("Alone", null);
            t.rotation = Quaternion.Euler(0f, 90f, 0f);
            Quaternion before = t.rotation;
            t.LookAt((Transform)null);
            Assert.AreEqual(before, t.rotation);

            t.Translate(new Vector3(0f, 0f, 1f), (Transform)null);
            Expect.Near(new Vector3(0f, 0f, 1f), t.position, "translated in world space");
        }
    }
}
