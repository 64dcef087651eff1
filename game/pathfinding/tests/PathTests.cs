using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PathTests
    {
        [Test]
        public void AParentChainLongerThanTheGraphsFailsAsALoop()
        {
            using (var level = new GridLevel(new bool[4, 4]))
            using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridCellNode[] cells = graph.gridNodes;
                for (int i = 1; i < cells.Length; i++)
                    cells[i].parent = cells[i - 1];
                cells[0].parent = null;
                var whole = new Path();
                whole.BuildResult(cells[15]);
                Assert.IsFalse(whole.failed);
                Assert.AreEqual(16, whole.nodes.Length, "a chain through every node is whole, start first");
                Assert.AreSame(cells[0], whole.nodes[0]);
                cells[0].parent = cells[15];
                var looped = new Path();
                looped.BuildResult(cells[15]);
                Assert.IsTrue(looped.failed);
                StringAssert.Contains("loops", looped.errorText);
                Assert.IsNull(looped.nodes);
            }
        }

        [Test]
        public void APooledPathIsRecycledOnlyOnceItsRequesterLetsItGo()
        {
            using (var level = new GridLevel(new bool[5, 5]))
            using (var scope = new EngineScope(0, e => e.poolPaths = true))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var gameObject = new GameObject("Walker", typeof(PathRequestComponent));
                try
                {
                    var requester = gameObject.GetComponent<PathRequestComponent>();
                    var done = new List<Path>();
                    Path first = requester.StartPath(level.CellCenter(0, 0), level.CellCenter(4, 4), done.Add);
                    PathfindingPlayer.RunUntil(() => done.Count == 1, "the first path");
                    Path second = requester.StartPath(level.CellCenter(4, 0), level.CellCenter(0, 4), done.Add);
                    Assert.AreNotSame(first, second, "the delivered path is still the requester's current one");
                    PathfindingPlayer.RunUntil(() => done.Count == 2, "the second path");
                    Assert.AreSame(second, requester.CurrentRequest());
                    Assert.AreSame(first, PathfindingEngine.TakePooledPath(), "let go, the first path is recycled");
                    Assert.AreNotSame(second, PathfindingEngine.TakePooledPath(), "the current one is not");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(gameObject);
                }
            }
        }

        [Test]
        public void SteeringAndLength()
        {
            var path = new Path();
            Assert.AreEqual(float.PositiveInfinity, path.PolylineLength());
            Assert.AreEqual(Vector3.zero, path.SteeringVector(Vector3.one));
            path.points = new[] { new Vector3(1f, 0f, 0f) };
            Assert.AreEqual(0f, path.PolylineLength());
            Assert.AreEqual(new Vector3(1f, 0f, -2f), path.SteeringVector(new Vector3(0f, 0f, 2f)));
            path.points = new[] { new Vector3(0f, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(2f, 0f, 2f) };
            Assert.AreEqual(4f, path.PolylineLength());
            Assert.AreEqual(new Vector3(1f, 0f, 1f), path.SteeringVector(new Vector3(1f, 0f, -1f)), "towards the end of the nearer segment");
            path.SetTagCosts(new int[31]);
            Assert.AreEqual(0, path.TagCosts().Length, "only 32 tag costs are kept");
            Assert.AreEqual(0, path.TagCost(5));
            Assert.AreEqual("", path.DescribeResult(PathfindingEngine.kLogErrorsOnly), "a path without error in errors-only mode");
            Assert.AreEqual("", path.DescribeResult(PathfindingEngine.kLogOff));
        }
    }
}
