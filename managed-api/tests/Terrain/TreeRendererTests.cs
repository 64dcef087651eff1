using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    [TestFixture]
    public class TreeRendererTests : TerrainDataFixture
    {
        [Test]
        public void ARendererChecksWhatItIsGivenAndGoesWithCleanup()
        {
            Assert.Throws<NullReferenceException>(() => new TreeRenderer(null, Vector3.zero, -1));
            var renderer = new TreeRenderer(data, Vector3.zero, 3);
            Assert.AreEqual(3, renderer.lightmapIndex);
            renderer.lightmapIndex = -1;
            Assert.AreEqual(-1, renderer.lightmapIndex);
            var eye = new GameObject("Eye", typeof(Camera));
            var camera = eye.GetComponent<Camera>();
            // No prototype can be drawn: the renderer is empty and draws nothing, whatever it is given.
            renderer.Render(camera, new Light[20], 50f, 5000f, 5f, 50, 0);
            renderer.Render(camera, null, 50f, 5000f, 5f, 50, 0);
            Assert.Throws<NullReferenceException>(() => renderer.Render(null, new Light[0], 50f, 5000f, 5f, 50, 0));
            var sun = new GameObject("Sun", typeof(Light)).GetComponent<Light>();
            renderer.RenderShadowCasters(sun, camera, 50f, 50, 0);
            Assert.Throws<NullReferenceException>(() => renderer.RenderShadowCasters(null, camera, 50f, 50, 0));
            Assert.Throws<NullReferenceException>(() => renderer.RenderShadowCasters(sun, null, 50f, 50, 0));
            renderer.ReloadTrees();
            renderer.RemoveTrees(new Vector3(0.5f, 0.5f, 0f), 0.1f, -1);
            var tree = new TreeInstance { position = new Vector3(0.5f, 0f, 0.5f), widthScale = 1f, heightScale = 1f };
            renderer.InjectTree(ref tree);
            renderer.InvalidateImposters();
            renderer.Cleanup();
            renderer.Cleanup();
            Assert.Throws<NullReferenceException>(() => renderer.ReloadTrees(), "a cleaned-up renderer is gone");
            CollectionAssert.IsEmpty(TerrainPlayer.Messages());
            VarurIzorov.Object.DestroyImmediate(eye);
            VarurIzorov.Object.DestroyImmediate(sun.gameObject);
        }

        [Test]
        public void ATreeComponentKeepsNoData()
        {
            var standing = new GameObject("Standing tree", typeof(Tree));
            var tree = standing.GetComponent<Tree>();
            Assert.IsNull(tree.data);
            tree.data = null;
            Assert.IsNull(tree.data);
            VarurIzorov.Object.DestroyImmediate(standing);
            Assert.Throws<NullReferenceException>(() =>
                                                  { var data = tree.data; });
        }

        [Test]
        public void TheTerrainPlantsAndFellsTreesInItsData()
        {
            var owner = new GameObject("Wood");
            var terrain = owner.AddComponent<VarurIzorov.Terrain>();
            Assert.AreEqual(new[] { 5000f, 50f, 5f },
                            new[] { terrain.treeDistance, terrain.treeBillboardDistance, terrain.treeCrossFadeLength });
            Assert.AreEqual(50, terrain.treeMaximumFullLODCount);
            terrain.billboardDistance = 30f;
            terrain.treeDrawDistance = 300f;
            terrain.billboardFadeLength = 2f;
            terrain.fullDetailTreeLimit = 10;
            Assert.AreEqual(new[] { 300f, 30f, 2f },
                            new[] { terrain.treeDistance, terrain.treeBillboardDistance, terrain.treeCrossFadeLength });
            Assert.AreEqual(10, terrain.treeMaximumFullLODCount);

            terrain.terrainData = data;
            data.treePrototypes = new[] { new TreePrototype(), new TreePrototype() };
            TerrainPlayer.Messages();
            terrain.InsertTree(new TreeInstance { position = new Vector3(0.5f, 0.9f, 0.5f), widthScale = 1f,
                                                  heightScale = 1f, index = 1 });
            terrain.InsertTree(new TreeInstance { position = new Vector3(0.52f, 0.9f, 0.5f), widthScale = 1f,
                                                  heightScale = 1f, index = 0 });
            TreeInstance[] planted = data.treeInstances;
            Assert.AreEqual(2, planted.Length);
            Assert.AreEqual(0f, planted[0].position.y, "stood on the flat ground");
            terrain.RemoveTrees(new Vector2(0.5f, 0.5f), 0.01f, 0);
            Assert.AreEqual(2, data.treeInstances.Length, "prototype 0 stands beyond the radius");
            terrain.RemoveTrees(new Vector2(0.5f, 0.5f), 0.05f, -1);
            Assert.AreEqual(0, data.treeInstances.Length);
            VarurIzorov.Object.DestroyImmediate(owner);
        }
    }
}
