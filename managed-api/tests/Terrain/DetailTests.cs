using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    [TestFixture]
    public class DetailTests : TerrainDataFixture
    {
        static DetailPrototype[] Prototypes(int count)
        {
            return Enumerable.Range(0, count).Select(i => new DetailPrototype()).ToArray();
        }

        static int[,] Filled(int rows, int columns, int value)
        {
            var block = new int[rows, columns];
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    block[y, x] = value;
            return block;
        }

        [TestCase(1024, 16, 1024, 16)]
        [TestCase(1000, 16, 992, 16)]
        [TestCase(1024, 4, 2048, 8)] // the patch count comes from the requested 4, then that is raised to 8
        [TestCase(100, 2000, 0, 1000)]
        public void TheResolutionIsWholePatches(int resolution, int perPatch, int detailResolution, int samples)
        {
            data.SetDetailResolution(resolution, perPatch);
            Assert.AreEqual(detailResolution, data.detailResolution);
            Assert.AreEqual(detailResolution, data.detailWidth);
            Assert.AreEqual(detailResolution, data.detailHeight);
            Assert.AreEqual(samples, data.detailResolutionPerPatch);
        }

        [Test]
        public void ALayerReadsBackClampedAcrossPatchesAndGoesWhenZeroed()
        {
            data.detailPrototypes = Prototypes(3);
            data.SetDetailResolution(32, 8);
            // Rows 6 … 9 and columns 5 … 10 straddle the four patches round (8, 8).
            var block = new int[4, 6];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    block[y, x] = (y * 6 + x) * 20 - 40;
            data.SetDetailLayer(5, 6, 2, block);

            int[,] read = data.GetDetailLayer(4, 5, 8, 6, 2);
            Assert.AreEqual(6, read.GetLength(0));
            Assert.AreEqual(8, read.GetLength(1));
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    bool inside = y >= 1 && y <= 4 && x >= 1 && x <= 6;
                    int expected = inside ? Math.Min(255, Math.Max(0, block[y - 1, x - 1])) : 0;
                    Assert.AreEqual(expected, read[y, x], "cell (" + (4 + x) + ", " + (5 + y) + ")");
                }
            Assert.AreEqual(new int[8, 6], data.GetDetailLayer(5, 6, 6, 8, 1), "a layer never painted reads zero");
            CollectionAssert.AreEqual(new[] { 2 }, data.GetSupportedLayers(0, 0, 32, 32));
            // Patch (0, 0) holds the layer although the block's own cells there are zero.
            CollectionAssert.AreEqual(new[] { 2 }, data.GetSupportedLayers(0, 0, 2, 2));
            CollectionAssert.IsEmpty(data.GetSupportedLayers(16, 16, 16, 16));
            // Ending where patch (1, 1) starts leaves that patch out.
            CollectionAssert.IsEmpty(data.GetSupportedLayers(16, 0, 16, 8));

            data.SetDetailLayer(0, 0, 2, new int[16, 16]);
            CollectionAssert.IsEmpty(data.GetSupportedLayers(0, 0, 32, 32), "zeroing every cell removes the layer");
            Assert.AreEqual(new int[6, 8], data.GetDetailLayer(4, 5, 8, 6, 2));
            CollectionAssert.IsEmpty(TerrainPlayer.Messages());
        }

        [Test]
        public void ChangingTheResolutionDiscardsThePaintedDetails()
        {
            data.detailPrototypes = Prototypes(1);
            data.SetDetailResolution(16, 8);
            data.SetDetailLayer(0, 0, 0, Filled(16, 16, 3));
            Assert.AreEqual(3, data.GetDetailLayer(15, 15, 1, 1, 0)[0, 0]);
            data.SetDetailResolution(16, 8);
            CollectionAssert.IsEmpty(data.GetSupportedLayers(0, 0, 16, 16));
        }

        [Test]
        public void EveryWriteTellsTheUsersOfDirtyDetails()
        {
            data.detailPrototypes = Prototypes(1);
            data.SetDetailResolution(16, 8);
            var user = new GameObject("Terrain user", typeof(TerrainChangeRecorder));
            user.AddComponent<VarurIzorov.Terrain>().enabled = false;
            var terrain = user.GetComponent<VarurIzorov.Terrain>();
            terrain.terrainData = data;
            terrain.enabled = true;
            data.SetDetailLayer(2, 2, 0, Filled(2, 2, 1));
            data.SetDetailLayer(2, 2, 0, Filled(2, 2, 1));
            data.detailPrototypes = Prototypes(2);
            CollectionAssert.AreEqual(new[] { 16, 16, 8 }, user.GetComponent<TerrainChangeRecorder>().flags,
                                      "the second, unchanged write tells them too; a new list reloads everything");
            VarurIzorov.Object.DestroyImmediate(user);
        }

        // What each faulty call logs, or raises.
        public static readonly object[] kFaults = {
            new object[] { "layer past the list", (Action<TerrainData>)(d => d.SetDetailLayer(0, 0, 1, new int[2, 2])),
                           "Detail index out of bounds in DetailDatabase.SetLayers", null },
            new object[] { "negative layer", (Action<TerrainData>)(d => d.SetDetailLayer(0, 0, -1, new int[2, 2])),
                           "Detail index out of bounds in DetailDatabase.SetLayers", null },
            new object[] { "read without a resolution", (Action<TerrainData>)(d => d.GetDetailLayer(0, 0, 2, 2, 0)),
                           "Terrain has zero detail resolution", null },
            new object[] { "write without a resolution",
                           (Action<TerrainData>)(d => d.SetDetailLayer(0, 0, 0, new int[2, 2])),
                           "Terrain has zero detail resolution", null },
            new object[] { "list without a resolution", (Action<TerrainData>)(d => d.GetSupportedLayers(0, 0, 2, 2)),
                           "Terrain has zero detail resolution", null },
            new object[] { "no resolution per patch", (Action<TerrainData>)(d => d.SetDetailResolution(64, 0)),
                           "Terrain has zero detail resolution", null },
            new object[] { "removing a prototype", (Action<TerrainData>)(d => d.RemoveDetailPrototype(0)),
                           "only implemented in editor", null },
            new object[] { "negative width", (Action<TerrainData>)(d => d.GetDetailLayer(0, 0, -1, 2, 0)), null,
                           typeof(ArgumentException) },
            new object[] { "block past the ints",
                           (Action<TerrainData>)(d => d.GetSupportedLayers(int.MaxValue - 1, 0, 2, 2)), null,
                           typeof(ArgumentException) },
            new object[] { "null counts", (Action<TerrainData>)(d => d.SetDetailLayer(0, 0, 0, null)), null,
                           typeof(NullReferenceException) },
            new object[] { "null list", (Action<TerrainData>)(d => d.detailPrototypes = null), null,
                           typeof(NullReferenceException) },
            new object[] { "null prototype",
                           (Action<TerrainData>)(d => d.detailPrototypes = new[] { new DetailPrototype(), null }), null,
                           typeof(NullReferenceException) },
        };

        [TestCaseSource("kFaults")]
        public void AFaultyCallChangesNothing(string what, Action<TerrainData> call, string message, Type raised)
        {
            data.detailPrototypes = Prototypes(1);
            if (message == null || !message.Contains("resolution"))
                data.SetDetailResolution(16, 8);
            TerrainPlayer.Messages();
            if (raised != null)
                Assert.Throws(raised, () => call(data), what);
            else
                call(data);
            string[] logged = TerrainPlayer.Messages();
            if (message != null)
                CollectionAssert.AreEqual(new[] { message }, logged, what);
            else
                CollectionAssert.IsEmpty(logged, what);
            Assert.AreEqual(1, data.detailPrototypes.Length, what);
            if (data.detailResolution > 0)
                CollectionAssert.IsEmpty(data.GetSupportedLayers(0, 0, 16, 16), what);
        }

        [Test]
        public void OnlyTheFirst256PrototypesCanBePainted()
        {
            data.detailPrototypes = Prototypes(258);
            data.SetDetailResolution(16, 8);
            data.SetDetailLayer(0, 0, 256, Filled(2, 2, 5));
            CollectionAssert.AreEqual(new[] { "Detail index out of bounds in DetailDatabase.SetLayers" },
                                      TerrainPlayer.Messages());
            CollectionAssert.IsEmpty(data.GetSupportedLayers(0, 0, 16, 16), "prototype 0 is not painted in its stead");
            data.SetDetailLayer(0, 0, 255, Filled(2, 2, 5));
            CollectionAssert.AreEqual(new[] { 255 }, data.GetSupportedLayers(0, 0, 16, 16));
            Assert.AreEqual(5, data.GetDetailLayer(1, 1, 1, 1, 255)[0, 0]);
        }

        [Test]
        public void PrototypesHaveTheirDefaultsAndRoundTripAsCopies()
        {
            var fresh = new DetailPrototype();
            Assert.AreEqual(new Color(67f / 255f, 249f / 255f, 42f / 255f, 1f), fresh.healthyColor);
            Assert.AreEqual(new Color(205f / 255f, 188f / 255f, 26f / 255f, 1f), fresh.dryColor);
            Assert.AreEqual(new[] { 1f, 2f, 1f, 2f, 0.1f, 0.1f },
                            new[] { fresh.minWidth, fresh.maxWidth, fresh.minHeight, fresh.maxHeight, fresh.noiseSpread,
                                    fresh.bendFactor });
            Assert.AreEqual(DetailDrawMode.Waving, fresh.renderMode);
            Assert.IsFalse(fresh.usePrototypeMesh);
            CollectionAssert.IsEmpty(data.detailPrototypes);

            var texture = new Texture2D(4, 4);
            var mesh = new GameObject("Tuft");
            var grass = new DetailPrototype { prototypeTexture = texture,
                                              minWidth = 0.5f,
                                              maxWidth = 0.75f,
                                              minHeight = 0.25f,
                                              maxHeight = 3f,
                                              noiseSpread = 7f,
                                              bendFactor = 0.6f,
                                              healthyColor = new Color(0.1f, 0.2f, 0.3f, 0.4f),
                                              dryColor = new Color(0.9f, 0.8f, 0.7f, 0.6f),
                                              renderMode = DetailDrawMode.BillboardWaving };
            var rock = new DetailPrototype { prototype = mesh, usePrototypeMesh = true,
                                             renderMode = DetailDrawMode.VertexLit };
            data.detailPrototypes = new[] { grass, rock };
            grass.minWidth = 9f;

            DetailPrototype[] read = data.detailPrototypes;
            Assert.AreEqual(2, read.Length);
            Assert.AreSame(texture, read[0].prototypeTexture);
            Assert.IsNull(read[0].prototype);
            Assert.AreEqual(new[] { 0.5f, 0.75f, 0.25f, 3f, 7f, 0.6f },
                            new[] { read[0].minWidth, read[0].maxWidth, read[0].minHeight, read[0].maxHeight,
                                    read[0].noiseSpread, read[0].bendFactor },
                            "the list is a copy taken when set");
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), read[0].healthyColor);
            Assert.AreEqual(new Color(0.9f, 0.8f, 0.7f, 0.6f), read[0].dryColor);
            Assert.AreEqual(DetailDrawMode.BillboardWaving, read[0].renderMode);
            Assert.IsFalse(read[0].usePrototypeMesh);
            Assert.AreSame(mesh, read[1].prototype);
            Assert.IsTrue(read[1].usePrototypeMesh);
            Assert.AreEqual(DetailDrawMode.VertexLit, read[1].renderMode);
            read[1].usePrototypeMesh = false;
            Assert.IsTrue(data.detailPrototypes[1].usePrototypeMesh, "what is read is a copy too");

            // A mesh prototype without a renderer is emptied, a textured quad is not; neither complains.
            data.RefreshPrototypes();
            CollectionAssert.IsEmpty(TerrainPlayer.Messages());
            VarurIzorov.Object.DestroyImmediate(mesh);
            VarurIzorov.Object.DestroyImmediate(texture);
        }

        [Test]
        public void TheWavingGrassKeepsWhatIsSet()
        {
            Assert.AreEqual(new[] { 0.5f, 0.5f, 0.5f },
                            new[] { data.wavingGrassStrength, data.wavingGrassAmount, data.wavingGrassSpeed });
            Assert.AreEqual(new Color(0.7f, 0.6f, 0.5f, 0f), data.wavingGrassTint);
            data.wavingGrassStrength = 0.25f;
            data.wavingGrassAmount = 0.125f;
            data.wavingGrassSpeed = 2f;
            data.wavingGrassTint = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            Assert.AreEqual(new[] { 0.25f, 0.125f, 2f },
                            new[] { data.wavingGrassStrength, data.wavingGrassAmount, data.wavingGrassSpeed });
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 0.8f), data.wavingGrassTint);
        }
    }
}
