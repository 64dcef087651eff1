using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class TransformMotionTests
    {
        // A parent turned, moved and scaled unevenly, so local and world values differ in every way.
        static Transform MakeChildOfAPosedParent(out Transform parent)
        {
            parent = PlayerProbe.CreateTransform("PosedParent");
            parent.position = new Vector3(1f, -2f, 4f);
            parent.rotation = Quaternion.Euler(90f, 30f, 0f);
            parent.localScale = new Vector3(2f, 1f, 3f);
            Transform child = PlayerProbe.CreateTransform("PosedChild");
            child.parent = parent;
            child.localPosition = new Vector3(0.5f, 1f, -1f);
            child.localRotation = Quaternion.Euler(0f, 0f, 20f);
            return child;
        }

        [Test]
        public void TheEngineSeesAMovedParentAtOnce()
        {
            Transform parent;
            Transform child = MakeChildOfAPosedParent(out parent);
            Vector3 local = child.localPosition;
            parent.position = new Vector3(10f, 0f, 0f);
            Expect.Near(local, child.localPosition, "the child's local position stays");
            Expect.Near(parent.TransformPoint(local), child.position, "the child's world position follows");
            Matrix4x4 matrix = child.localToWorldMatrix;
            Expect.Near(child.position, new Vector3(matrix.m03, matrix.m13, matrix.m23), "the cached matrix follows");
        }

        [Test]
        public void WorldValuesAreStoredRelativeToTheParent()
        {
            Transform parent;
            Transform child = MakeChildOfAPosedParent(out parent);
            child.position = new Vector3(3f, 3f, 3f);
            Expect.Near(new Vector3(3f, 3f, 3f), child.position, "world position");
            Expect.Near(parent.InverseTransformPoint(new Vector3(3f, 3f, 3f)), child.localPosition, "local position");

            Quaternion world = Quaternion.Euler(15f, 25f, 35f);
            child.rotation = world;
            Expect.SameRotation(world, child.rotation, "world rotation");
            Expect.SameRotation(Quaternion.Inverse(parent.rotation) * world, child.localRotation, "local rotation");
        }

        [Test]
        public void ScaleMultipliesDownTheChain()
        {
            Transform parent = PlayerProbe.CreateTransform("ScaledParent");
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = PlayerProbe.CreateTransform("ScaledChild");
            child.parent = parent;
            child.localScale = new Vector3(1f, 3f, 0.5f);
            Expect.Near(new Vector3(1f, 3f, 0.5f), child.localScale, "local scale");
            Expect.Near(new Vector3(2f, 6f, 1f), child.lossyScale, "world scale");
        }

        [Test]
        public void PointsAndDirectionsConvertBothWays()
        {
            Transform parent;
            Transform child = MakeChildOfAPosedParent(out parent);
            var point = new Vector3(0.3f, -1.2f, 2.5f);
            Vector3 world = child.TransformPoint(point);
            Expect.Near(child.localToWorldMatrix.MultiplyPoint(point), world, "the point by the matrix");
            Expect.Near(point, child.InverseTransformPoint(world), "the point back");
            Expect.Near(child.worldToLocalMatrix.MultiplyPoint(world), point, "the point back by the matrix");
            Expect.Near(world, child.TransformPoint(point.x, point.y, point.z), "the three-float form");

            Vector3 direction = child.TransformDirection(point);
            Expect.Near(child.rotation * point, direction, "a direction only turns");
            Expect.Near(point, child.InverseTransformDirection(direction), "the direction back");
            Expect.Near(point, child.InverseTransformDirection(direction.x, direction.y, direction.z), "three floats");
        }

        [Test]
        public void EulerAnglesAndAxesAreViewsOfTheRotation()
        {
            Transform t = PlayerProbe.CreateTransform("Axes");
            t.eulerAngles = new Vector3(10f, 50f, 70f);
            Expect.SameRotation(Quaternion.Euler(10f, 50f, 70f), t.rotation, "eulerAngles set");
            Expect.Near(t.rotation.eulerAngles, t.eulerAngles, "eulerAngles get");
            t.localEulerAngles = new Vector3(30f, 45f, 60f);
            Expect.Near(new Vector3(30f, 45f, 60f), t.localEulerAngles, "localEulerAngles round trip");
            Expect.Near(t.rotation * Vector3.right, t.right, "right");
            Expect.Near(t.rotation * Vector3.up, t.up, "up");
            Expect.Near(t.rotation * Vector3.forward, t.forward, "forward");

            var v = new Vector3(1f, 2f, -0.5f);
            t.forward = v;
            Expect.SameRotation(Quaternion.LookRotation(v), t.rotation, "forward set");
            t.right = v;
            Expect.SameRotation(Quaternion.FromToRotation(Vector3.right, v), t.rotation, "right set");
            t.up = v;
            Expect.SameRotation(Quaternion.FromToRotation(Vector3.up, v), t.rotation, "up set");
        }

        [Test]
        public void TranslateMovesInTheChosenFrame()
        {
            Transform t = PlayerProbe.CreateTransform("Mover");
            t.rotation = Quaternion.Euler(0f, 90f, 0f);
            Transform reference = PlayerProbe.CreateTransform("Reference");
            reference.rotation = Quaternion.Euler(90f, 0f, 0f);
            var step = new Vector3(0f, 0f, 1f);

            Vector3 start = t.position;
            t.Translate(step);
            Expect.Near(start + t.TransformDirection(step), t.position, "own frame by default");
            start = t.position;
            t.Translate(0f, 0f, 1f, Space.World);
            Expect.Near(start + step, t.position, "world");
            start = t.position;
            t.Translate(step, reference);
            Expect.Near(start + reference.TransformDirection(step), t.position, "another transform's frame");
        }

        [Test]
        public void RotateTurnsAboutOwnOrWorldAxes()
        {
            Transform parent;
            Transform child = MakeChildOfAPosedParent(out parent);
            Vector3 ownUp = child.up;
            Quaternion local = child.localRotation;
            child.Rotate(0f, 90f, 0f);
            Expect.SameRotation(local * Quaternion.Euler(0f, 90f, 0f), child.localRotation, "own frame");
            Expect.Near(ownUp, child.up, "turning about the own up axis keeps it");

            Vector3 worldUpSeenLocally = child.InverseTransformDirection(Vector3.up);
            Quaternion world = child.rotation;
            child.Rotate(0f, 90f, 0f, Space.World);
            Expect.SameRotation(Quaternion.Euler(0f, 90f, 0f) * world, child.rotation, "world frame");
            Expect.Near(worldUpSeenLocally, child.InverseTransformDirection(Vector3.up), "the world up stays put");

            Vector3 ownRight = child.right;
            child.Rotate(Vector3.right, 30f);
            Expect.Near(ownRight, child.right, "an axis in the own frame");
            child.Rotate(Vector3.forward, 40f, Space.World);
            Expect.Near(new Vector3(0f, 0f, 1f), child.rotation * child.InverseTransformDirection(Vector3.forward),
                        "an axis in the world frame");
        }

        [Test]
        public void RotateAroundAPointMovesThenTurns()
        {
            Transform t = PlayerProbe.CreateTransform("Orbiter");
            t.position = new Vector3(2f, 1f, 0f);
            t.rotation = Quaternion.Euler(0f, 10f, 0f);
            var point = new Vector3(1f, 1f, 0f);
            Quaternion turn = Quaternion.AngleAxis(90f, Vector3.up);
            Quaternion before = t.rotation;
            t.RotateAround(point, Vector3.up, 90f);
            Expect.Near(point + turn * new Vector3(1f, 0f, 0f), t.position, "position about the point");
            Expect.SameRotation(turn * before, t.rotation, "rotation by the same turn");

            Vector3 position = t.position;
            Quaternion rotation = t.rotation;
            t.RotateAround(point, new Vector3(1f, 2f, 3f), 360f);
            Expect.Near(position, t.position, "a full turn comes back");
            Expect.SameRotation(rotation, t.rotation, "a full turn keeps the rotation");
        }

        [Test]
        public void RadianTurnsIgnoreAZeroAxis()
        {
            Transform t = PlayerProbe.CreateTransform("Still");
            t.rotation = Quaternion.Euler(5f, 6f, 7f);
            Quaternion before = t.rotation;
            t.RotateAround(Vector3.zero, 1f);
            t.RotateAroundLocal(Vector3.zero, 1f);
            Assert.AreEqual(before, t.rotation);

            t.RotateAround(Vector3.up, Mathf.PI / 2f);
            Expect.SameRotation(Quaternion.AngleAxis(90f, Vector3.up) * before, t.rotation, "radians about world up");
        }

        [Test]
        public void LookAtPointsTheForwardAxis()
        {
            Transform t = PlayerProbe.CreateTransform("Looker");
            t.position = new Vector3(1f, 0f, 1f);
            t.rotation = Quaternion.Euler(20f, 0f, 0f);
            Quaternion before = t.rotation;
            t.LookAt(t.position);
            Assert.AreEqual(before, t.rotation, "a target at the own position leaves the rotation");

            var target = new Vector3(4f, 2f, -3f);
            t.LookAt(target);
            Expect.Near((target - t.position).normalized, t.forward, "forward towards the point");
            Assert.That(Vector3.Dot(t.up, Vector3.up), Is.GreaterThan(0f), "up kept on the world up side");

            t.LookAt(t.position + new Vector3(0f, 5f, 0f), Vector3.up);
            Expect.Near(Vector3.up, t.forward, "straight up with up as the hint");

            Transform other = PlayerProbe.CreateTransform("Looked at");
            other.position = new Vector3(1f, 0f, 9f);
            t.LookAt(other);
            Expect.Near(Vector3.forward, t.forward, "towards another transform");
        }
    }
}
