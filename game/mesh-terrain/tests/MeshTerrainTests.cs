using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.MeshTerrain.Tests
{
    // One player for the whole assembly, on an empty level stepped at 50 frames a second.
    [SetUpFixture]
    public class SceneryPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(SceneryPlayer).Assembly.Location),
                                              "../../game/mesh-terrain/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }

    [TestFixture]
    public class MeshTerrainTests
    {
        GameObject eye;
        GameObject scenery;
        LineRenderer[] lods;

        [SetUp]
        public void MakeTheScene()
        {
            eye = new GameObject("Eye", typeof(Camera));
            scenery = new GameObject("Scenery");
            lods = new LineRenderer[3];
            for (int i = 0; i < 3; ++i)
                lods[i] = new GameObject("Lod" + i, typeof(LineRenderer)).GetComponent<LineRenderer>();
        }

        [TearDown]
        public void DestroyTheScene()
        {
            foreach (LineRenderer lod in lods)
                if (lod != null)
                    Object.DestroyImmediate(lod.gameObject);
            Object.DestroyImmediate(scenery);
            Object.DestroyImmediate(eye);
        }

        string Shown()
        {
            return (lods[0].enabled ? "0" : "") + (lods[1].enabled ? "1" : "") + (lods[2].enabled ? "2" : "");
        }

        MeshTerrainController Controller(int active)
        {
            var controller = scenery.AddComponent<MeshTerrainController>();
            var lod = new GameObject("Tree").AddComponent<MeshLodObject>();
            lod.lod0Renderer = lods[0];
            lod.lod1Renderer = lods[1];
            lod.lod2Renderer = lods[2];
            controller.lodObjects = new[] { lod };
            controller.lodPositions = new[] { new Vector3(0f, 0f, 0f) };
            controller.lodStates = new int[1];
            controller.observer = eye.transform;
            controller.controllerActive = active;
            return controller;
        }

        // Only x and z count, the bounds belong to the farther level, and the cut-off hides all three.
        [Test]
        public void LevelsSwitchByHorizontalDistance()
        {
            MeshTerrainController controller = Controller(0);
            object[][] cases = {
                new object[] { 19.999f, true, "0", 1 }, new object[] { 20f, true, "1", 2 },
                new object[] { 39.99f, true, "1", 2 },  new object[] { 40f, true, "2", 3 },
                new object[] { 60f, false, "2", 3 },    new object[] { 60.01f, false, "", 0 },
                new object[] { 500f, true, "2", 3 },    new object[] { 5f, false, "0", 1 },
            };
            foreach (object[] c in cases)
            {
                // Height never counts: the observer climbs with every case.
                eye.transform.position = new Vector3((float)c[0] * 0.6f, 100f * (float)c[0], (float)c[0] * 0.8f);
                controller.lodVariant = (bool)c[1];
                if (controller.lodVariant)
                    controller.UpdateAllLods();
                else
                    controller.UpdateAllLodsWithCull();
                Assert.AreEqual((string)c[2], Shown(), "distance " + c[0]);
                Assert.AreEqual((int)c[3], controller.lodStates[0], "distance " + c[0]);
            }
            Object.DestroyImmediate(controller.lodObjects[0].gameObject);
        }

        // An observer that has not moved changes nothing, even renderers switched by someone else.
        [Test]
        public void AStillObserverLeavesTheRenderersAlone()
        {
            MeshTerrainController controller = Controller(0);
            eye.transform.position = new Vector3(10f, 0f, 0f);
            controller.UpdateAllLods();
            lods[2].enabled = true;
            controller.UpdateAllLods();
            Assert.AreEqual("02", Shown());
            Object.DestroyImmediate(controller.lodObjects[0].gameObject);
        }

        // Started on a running player, an active controller switches by itself and sets the camera's
        // layer cull distances; an inactive one does neither.
        [Test]
        public void OnlyAnActiveControllerRunsItsRepeatingCalls()
        {
            foreach (int active in new[] { 0, 1 })
            {
                foreach (LineRenderer lod in lods)
                    lod.enabled = true;
                eye.GetComponent<Camera>().layerCullDistances = new float[32];
                eye.transform.position = new Vector3(0f, 0f, 45f);
                MeshTerrainController controller = Controller(active);
                PlayerProbe.RunFrames(40, SceneryPlayer.kFrame);
                float[] distances = eye.GetComponent<Camera>().layerCullDistances;
                if (active == 1)
                {
                    Assert.AreEqual("2", Shown());
                    Assert.AreEqual(new[] { 30f, 60f, 200f, 1000f },
                                    new[] { distances[26], distances[27], distances[28], distances[29] });
                }
                else
                {
                    Assert.AreEqual("012", Shown());
                    Assert.AreEqual(0f, distances[26]);
                }
                Object.DestroyImmediate(controller.lodObjects[0].gameObject);
                Object.DestroyImmediate(controller);
            }
        }

        // Pieces destroyed after the start are passed over by the repeating calls, which keep switching
        // what is left; with the observer gone they do nothing.
        [Test]
        public void DestroyedPiecesArePassedOver()
        {
            MeshTerrainController controller = Controller(0);
            var gone = new GameObject("Gone").AddComponent<MeshLodObject>();
            var board = new GameObject("Board", typeof(LineRenderer)).AddComponent<MeshBillboard>();
            board.billboardRenderer = board.GetComponent<LineRenderer>();
            board.billboardTransform = board.transform;
            controller.lodObjects = new[] { gone, controller.lodObjects[0] };
            controller.lodPositions = new[] { Vector3.zero, Vector3.zero };
            controller.lodStates = new int[2];
            controller.billboards = new[] { board };
            controller.billboardPositions = new[] { Vector3.zero };
            controller.billboardStates = new int[1];
            Object.DestroyImmediate(gone.gameObject);
            Object.DestroyImmediate(lods[1].gameObject);
            eye.transform.position = new Vector3(0f, 0f, 25f);
            controller.UpdateAllLodsWithCull();
            Assert.AreEqual(new[] { 0, 2 }, controller.lodStates);
            Assert.IsFalse(lods[0].enabled);
            Assert.IsFalse(lods[2].enabled);

            Object.DestroyImmediate(board.gameObject);
            controller.UpdateBillboardsWithCull();
            controller.FaceBillboards();
            Object.DestroyImmediate(eye);
            eye = new GameObject("Eye", typeof(Camera));
            controller.UpdateAllLods();
            controller.UpdateBillboardsWithCull();
            Assert.AreEqual(new[] { 0, 2 }, controller.lodStates, "nothing switched without an observer");
            Object.DestroyImmediate(controller.lodObjects[1].gameObject);
        }

        // Billboards within the cut-off are shown and turned about the vertical to the observer; past it
        // they are hidden and left as they are.
        [Test]
        public void BillboardsFaceTheObserverOrHide()
        {
            MeshTerrainController controller = Controller(0);
            var board = new GameObject("Board", typeof(LineRenderer)).AddComponent<MeshBillboard>();
            board.billboardRenderer = board.GetComponent<LineRenderer>();
            board.billboardTransform = board.transform;
            controller.billboards = new[] { board };
            controller.billboardPositions = new[] { Vector3.zero };
            controller.billboardStates = new[] { 1 };
            eye.transform.position = new Vector3(20f, 5f, 0f);
            controller.UpdateBillboardsWithCull();
            Assert.IsTrue(board.billboardRenderer.enabled);
            Vector3 forward = board.transform.forward;
            Assert.AreEqual(1f, forward.x, 1e-5f, "turned to the observer");
            Assert.AreEqual(0f, forward.y, 1e-5f, "upright");

            eye.transform.position = new Vector3(0f, 0f, -30.01f);
            controller.UpdateBillboardsWithCull();
            Assert.IsFalse(board.billboardRenderer.enabled);
            Assert.AreEqual(1f, board.transform.forward.x, 1e-5f, "a hidden billboard is not turned");

            eye.transform.position = new Vector3(0f, 0f, -30f);
            controller.UpdateBillboardsWithCull();
            Assert.IsTrue(board.billboardRenderer.enabled);
            Assert.AreEqual(-1f, board.transform.forward.z, 1e-5f);

            // Facing mode 1 tilts the billboard to the observer's height as well.
            controller.billboardFacing = 1;
            eye.transform.position = new Vector3(0f, 10f, 10f);
            controller.FaceBillboards();
            Assert.AreEqual(Mathf.Sqrt(0.5f), board.transform.forward.y, 1e-5f);
            Object.DestroyImmediate(board.gameObject);
            Object.DestroyImmediate(controller.lodObjects[0].gameObject);
        }
    }
}
