using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    [TestFixture]
    public class HeightAndSplatTests : TerrainDataFixture
    {
        const float kStep = 1f / 32766f;
        [TestCase(0, 33)]
        [TestCase(64, 65)]
        [TestCase(100, 129)]
        public void TheResolutionIsWholePatchesAndTheSizeFollows(int resolution, int width)
        {
            data.heightmapResolution = resolution;
            Assert.AreEqual(new[] { width, width, width },
                            new[] { data.heightmapWidth, data.heightmapHeight, data.heightmapResolution });
            Assert.AreEqual(width, data.GetAdjustedSize(resolution));
            data.size = new Vector3(64f, 10f, 32f);
            Assert.AreEqual(new Vector3(64f, 10f, 32f), data.size);
            Assert.AreEqual(new Vector3(64f / (width - 1), 10f, 32f / (width - 1)), data.heightmapScale);
        }

        [Test]
        public void HeightsReadBackQuantisedAndTheTreesStandOnThem()
        {
            data.size = new Vector3(32f, 8f, 32f);
            var heights = new float[2, 3] { { 0.25f, 0.5f, 2f }, { -1f, 0.1f, 0.75f } };
            data.SetHeights(4, 6, heights);
            float[,] read = data.GetHeights(4, 6, 3, 2);
            Assert.AreEqual(new[] { 2, 3 }, new[] { read.GetLength(0), read.GetLength(1) });
            float[] expected = { 8192 * kStep, 16383 * kStep, 1f, 0f, 3277 * kStep, 24575 * kStep };
            for (int i = 0; i < expected.Length; ++i)
                Assert.AreEqual(expected[i], read[i / 3, i % 3], 1e-7f, "[" + i / 3 + ", " + i % 3 + "]");
            Assert.AreEqual(16383 * kStep * 8f, data.GetHeight(5, 6), 1e-5f, "world units");
            Assert.AreEqual(0f, data.GetHeight(-3, 40), "clamped to the grid's corner sample");

            // A tree on a raised plateau stands on it at once; a delayed write leaves it until the
            // delayed work is done.
            data.treePrototypes = new[] { new TreePrototype() };
            data.treeInstances = new[] { new TreeInstance { position = new Vector3(0.5f, 0f, 0.5f), widthScale = 1f,
                                                            heightScale = 1f } };
            var plateau = new float[33, 33];
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < 33; ++x)
                    plateau[y, x] = 0.5f;
            data.SetHeights(0, 0, plateau);
            Assert.AreEqual(16383 * kStep, data.treeInstances[0].position.y, 1e-6f);
            Assert.AreEqual(0.5f * 8f, data.GetInterpolatedHeight(0.5f, 0.5f), 1e-3f);
            Assert.AreEqual(Vector3.up, data.GetInterpolatedNormal(0.5f, 0.5f));
            Assert.AreEqual(0f, data.GetSteepness(0.5f, 0.5f), 1e-4f);

            var low = new float[3, 3];
            data.SetHeightsDelayLOD(15, 15, low);
            Assert.AreEqual(16383 * kStep, data.treeInstances[0].position.y, 1e-6f, "a delayed write moves no tree");
            Assert.IsNotEmpty(data.ComputeDelayedLod());
            Assert.IsEmpty(data.ComputeDelayedLod(), "nothing is left to do");
            data.RecalculateTreePositions();
            Assert.AreEqual(0f, data.treeInstances[0].position.y, 1e-6f);
        }

        // The collider answers rays from the new ground at once, a delayed write's ground too.
        [Test]
        public void TheColliderFollowsTheHeights()
        {
            data.size = new Vector3(32f, 8f, 32f);
            var ground = new GameObject("Ground", typeof(TerrainCollider));
            ground.GetComponent<TerrainCollider>().terrainData = data;
            Func<float> hit = () =>
            {
                RaycastHit info;
                Assert.IsTrue(Physics.Raycast(new Vector3(16.2f, 20f, 15.7f), Vector3.down, out info, 50f),
                              "the ray hits");
                return info.point.y;
            };
            Assert.AreEqual(0f, hit(), 1e-3f, "flat");
            var plateau = new float[5, 5];
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    plateau[y, x] = 0.5f;
            data.SetHeights(14, 14, plateau);
            Assert.AreEqual(0.5f * 8f, hit(), 1e-3f, "raised");
            data.SetHeightsDelayLOD(14, 14, new float[5, 5]);
            Assert.AreEqual(0f, hit(), 1e-3f, "lowered by a delayed write");
            VarurIzorov.Object.DestroyImmediate(ground);
        }

        // What each height call outside the map raises; nothing is written.
        public static readonly object[] kOutOfBounds = {
            new object[] { "one column too many", (Action<TerrainData>)(d => d.SetHeights(0, 0, new float[1, 34])),
                           typeof(Exception) },
            new object[] { "negative base", (Action<TerrainData>)(d => d.SetHeights(-1, 0, new float[1, 1])),
                           typeof(Exception) },
            new object[] { "delayed past the top",
                           (Action<TerrainData>)(d => d.SetHeightsDelayLOD(0, 32, new float[2, 1])),
                           typeof(Exception) },
            new object[] { "null heights", (Action<TerrainData>)(d => d.SetHeights(0, 0, null)),
                           typeof(NullReferenceException) },
            new object[] { "reading past the edge", (Action<TerrainData>)(d => d.GetHeights(30, 0, 4, 1)),
                           typeof(ZiruzException) },
            new object[] { "reading a negative size", (Action<TerrainData>)(d => d.GetHeights(2, 2, -1, 1)),
                           typeof(ZiruzException) },
        };

        [TestCaseSource("kOutOfBounds")]
        public void HeightBlocksOutsideTheMapRaise(string what, Action<TerrainData> call, Type raised)
        {
            var ones = new float[33, 33];
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < 33; ++x)
                    ones[y, x] = 1f;
            data.SetHeights(0, 0, ones);
            Exception thrown = Assert.Catch(() => call(data), what);
            Assert.AreEqual(raised, thrown.GetType(), what);
            if (what == "one column too many")
                Assert.AreEqual("X or Y base out of bounds. Setting up to 34x1 while map size is 33x33",
                                thrown.Message);
            if (raised == typeof(ZiruzException))
                Assert.AreEqual("Trying to access out-of-bounds terrain height information.", thrown.Message);
            Assert.AreEqual(1f, data.GetHeights(0, 0, 33, 33)[32, 0], what);
            data.SetHeights(0, 0, new float[1, 33]);
            Assert.AreEqual(0f, data.GetHeights(0, 0, 33, 1)[0, 32], "a block as wide as the map fits");
        }

        [Test]
        public void AlphamapsWeighTheSplatsPerTexel()
        {
            var grass = new Texture2D(4, 4);
            data.splatPrototypes =
                new[] { new SplatPrototype { texture = grass, tileSize = new Vector2(6f, 7f) }, new SplatPrototype() };
            SplatPrototype[] splats = data.splatPrototypes;
            Assert.AreSame(grass, splats[0].texture);
            Assert.AreEqual(new Vector2(6f, 7f), splats[0].tileSize);
            Assert.AreEqual(new Vector2(15f, 15f), splats[1].tileSize, "the default tiling");
            Assert.Throws<NullReferenceException>(() => data.splatPrototypes = new SplatPrototype[] { null });
            Assert.AreEqual(2, data.alphamapLayers, "a null element changes nothing");
            Assert.AreEqual(1, data.alphamapTextureCount);
            Assert.AreEqual(1, data.alphamapTextures.Length);
            Assert.IsNotNull(data.GetAlphamapTexture(0));
            Assert.IsNull(data.GetAlphamapTexture(1));
            Assert.IsNull(data.GetAlphamapTexture(-1));

            data.alphamapResolution = 8;
            Assert.AreEqual(new[] { 16, 16, 16 },
                            new[] { data.alphamapResolution, data.alphamapWidth, data.alphamapHeight });
            float[,,] start = data.GetAlphamaps(0, 0, 16, 16);
            Assert.AreEqual(new[] { 16, 16, 2 }, new[] { start.GetLength(0), start.GetLength(1), start.GetLength(2) });
            Assert.AreEqual(new[] { 1f, 0f }, new[] { start[15, 3, 0], start[15, 3, 1] }, "the first layer covers all");

            var paint = new float[1, 2, 2] { { { 0.25f, 0.75f }, { 0f, 1f } } };
            data.SetAlphamaps(3, 5, paint);
            float[,,] read = data.GetAlphamaps(3, 5, 2, 1);
            Assert.AreEqual(0.25f, read[0, 0, 0], 1f / 255f);
            Assert.AreEqual(0.75f, read[0, 0, 1], 1f / 255f);
            Assert.AreEqual(1f, read[0, 1, 1], 1f / 255f);

            var thrown = Assert.Throws<Exception>(() => data.SetAlphamaps(0, 0, new float[1, 1, 1]));
            Assert.AreEqual("Float array size wrong (layers should be 2)", thrown.Message);
            Assert.AreEqual(1f, data.GetAlphamaps(0, 0, 1, 1)[0, 0, 0], "nothing was written");
            Assert.Throws<ZiruzException>(() => data.SetAlphamaps(15, 0, new float[1, 2, 2]));
            Assert.Throws<ZiruzException>(() => data.GetAlphamaps(0, -1, 1, 1));
            Assert.Throws<ZiruzException>(() => data.GetAlphamaps(0, 0, 1, -1));

            data.baseMapResolution = 4000;
            Assert.AreEqual(2048, data.baseMapResolution);
            data.SetBasemapDirty(true);
            VarurIzorov.Object.DestroyImmediate(grass);
        }
    }
}
