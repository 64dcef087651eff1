using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Navigation
{
    // The static queries, paths and records, with and without a mesh in the scene.
    [TestFixture]
    public class NavMeshTests : NavigationFixture
    {
        [Test]
        public void WithoutAMeshQueriesMissAndKeepTheMask()
        {
            var hit = new NavMeshHit();
            hit.mask = 7;
            Assert.IsFalse(NavMesh.SamplePosition(new Vector3(1, 0, 1), out hit, 5f, -1));
            Assert.AreEqual(float.PositiveInfinity, hit.position.x);
            Assert.AreEqual(float.PositiveInfinity, hit.distance);
            Assert.AreEqual(7, hit.mask);
            Assert.IsFalse(hit.hit);
            Assert.IsFalse(NavMesh.FindClosestEdge(new Vector3(1, 0, 1), out hit, -1));
            Assert.AreEqual(float.PositiveInfinity, hit.position.z);

            Assert.IsFalse(NavMesh.Raycast(new Vector3(1, 0, 1), new Vector3(4, 0, 5), out hit, -1));
            Assert.AreEqual(new Vector3(4, 0, 5), hit.position);
            Assert.AreEqual(5f, hit.distance, 1e-5f);
            Assert.AreEqual(Vector3.zero, hit.normal);
            Assert.AreEqual(7, hit.mask);

            var path = new NavMeshPath();
            Assert.AreEqual(NavMeshPathState.Failed, path.status);
            Assert.AreEqual(0, path.corners.Length);
            Assert.IsFalse(NavMesh.CalculatePath(new Vector3(1, 0, 1), new Vector3(9, 0, 9), -1, path));
            Assert.AreEqual(0, path.corners.Length);
            Assert.Throws<System.NullReferenceException>(
                () => NavMesh.CalculatePath(new Vector3(1, 0, 1), new Vector3(9, 0, 9), -1, null));
        }

        [Test]
        public void LayersAnswerByNameAndIndex()
        {
            Assert.AreEqual(0, NavMesh.GetNavMeshLayerFromName("Default"));
            Assert.AreEqual(1, NavMesh.GetNavMeshLayerFromName("Not Walkable"));
            Assert.AreEqual(2, NavMesh.GetNavMeshLayerFromName("Jump"));
            Assert.AreEqual(-1, NavMesh.GetNavMeshLayerFromName("Lava"));
            Assert.AreEqual(new[] { 1f, 1f, 2f },
                            new[] { NavMesh.GetLayerCost(0), NavMesh.GetLayerCost(1), NavMesh.GetLayerCost(2) });
            NavMesh.SetLayerCost(5, 4f);
            Assert.AreEqual(4f, NavMesh.GetLayerCost(5));
            NavMesh.SetLayerCost(5, 1f);
            PlayerProbe.TakeLog();
            Assert.AreEqual(0f, NavMesh.GetLayerCost(32));
            Assert.AreEqual(0f, NavMesh.GetLayerCost(-1));
            Assert.AreEqual(2, PlayerProbe.TakeLog().Count(line => line.Contains("Index out of bounds")));
        }

        [Test]
        public void SampleRayAndEdgeOnTheSquare()
        {
            NavigationPlayer.Use("square");
            NavMeshHit hit;
            Assert.IsTrue(NavMesh.SamplePosition(new Vector3(5, 0.5f, 5), out hit, 1f, -1));
            NavigationPlayer.Near(new Vector3(5, 0, 5), hit.position, 1e-4f, "sampled");
            Assert.AreEqual(0.5f, hit.distance, 1e-4f);
            Assert.AreEqual(1, hit.mask);
            Assert.IsTrue(hit.hit);
            Assert.IsFalse(NavMesh.SamplePosition(new Vector3(5, 0.5f, 5), out hit, 1f, 0));

            // The square clamps a ray at its rim.
            Assert.IsTrue(NavMesh.Raycast(new Vector3(5, 0, 5), new Vector3(15, 0, 5), out hit, -1));
            NavigationPlayer.Near(new Vector3(10, 0, 5), hit.position, 1e-3f, "ray's end");
            Assert.AreEqual(5f, hit.distance, 1e-3f);
            Assert.IsFalse(NavMesh.Raycast(new Vector3(5, 0, 5), new Vector3(8, 0, 5), out hit, -1));
            Assert.IsFalse(hit.hit);

            Assert.IsTrue(NavMesh.FindClosestEdge(new Vector3(5, 0, 1), out hit, -1));
            NavigationPlayer.Near(new Vector3(5, 0, 0), hit.position, 1e-3f, "edge");
            Assert.AreEqual(1f, hit.distance, 1e-3f);
        }

        [Test]
        public void PathsThroughTheDoorCacheTheirCornersUntilComputedAgain()
        {
            NavigationPlayer.Use("two-rooms");
            var path = new NavMeshPath();
            Vector3 from = new Vector3(1, 0, 3.5f), to = new Vector3(8, 0, 3.5f);
            Assert.IsTrue(NavMesh.CalculatePath(from, to, -1, path));
            Assert.AreEqual(NavMeshPathState.Complete, path.status);
            // Round the door's two corners.
            Vector3[] corners = path.corners;
            Assert.AreEqual(4, corners.Length);
            NavigationPlayer.Near(from, corners[0], 1e-4f, "first corner");
            NavigationPlayer.Near(new Vector3(4, 0, 2.5f), corners[1], 1e-3f, "door's near corner");
            NavigationPlayer.Near(new Vector3(5, 0, 2.5f), corners[2], 1e-3f, "door's far corner");
            NavigationPlayer.Near(to, corners[3], 1e-4f, "last corner");
            Assert.AreSame(corners, path.corners);

            Assert.IsTrue(NavMesh.CalculatePath(from, new Vector3(2, 0, 1), -1, path));
            Assert.AreNotSame(corners, path.corners);
            Assert.AreEqual(2, path.corners.Length);
        }

        [Test]
        public void AMaskThatCutsTheWayGivesAPartialPath()
        {
            // Only the strips' layer 0: the blocks between the strips are out of reach.
            NavigationPlayer.Use("strips");
            var path = new NavMeshPath();
            Assert.IsTrue(NavMesh.CalculatePath(new Vector3(5, 0, 1), new Vector3(5, 0, 9), 1, path));
            Assert.AreEqual(NavMeshPathState.Partial, path.status);
            Assert.That(path.corners.Last().z, Is.LessThanOrEqualTo(2f + 1e-4f));
            Assert.IsTrue(NavMesh.CalculatePath(new Vector3(5, 0, 1), new Vector3(5, 0, 9), -1, path));
            Assert.AreEqual(NavMeshPathState.Complete, path.status);
        }

        [Test]
        public void AFreedPathIsFreedOnceAndThenReadsAsGone()
        {
            var path = new NavMeshPath();
            var destroy = typeof(NavMeshPath)
                              .GetMethod("DestroyNavMeshPath", System.Reflection.BindingFlags.Instance |
                                                                   System.Reflection.BindingFlags.NonPublic);
            destroy.Invoke(path, null);
            destroy.Invoke(path, null);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { var status = path.status; });
            NavigationPlayer.Use("square");
            Assert.Throws<System.NullReferenceException>(
                () => NavMesh.CalculatePath(new Vector3(1, 0, 1), new Vector3(9, 0, 9), -1, path));
            System.GC.SuppressFinalize(path);
        }

        [Test]
        public void HitAndLinkRecordsReadTheirFlags()
        {
            var hit = new NavMeshHit();
            hit.hit = true;
            Assert.IsTrue(hit.hit);
            hit.hit = false;
            Assert.IsFalse(hit.hit);
            Assert.AreEqual(36, System.Runtime.InteropServices.Marshal.SizeOf(typeof(NavMeshHit)));
            Assert.AreEqual(40, System.Runtime.InteropServices.Marshal.SizeOf(typeof(OffMeshLinkData)));
            var none = new OffMeshLinkData();
            Assert.IsFalse(none.valid);
            Assert.IsNull(none.offMeshLink);
        }
    }
}
