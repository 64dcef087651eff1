using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Terrain
{
    [TestFixture]
    public class TreeTests : TerrainDataFixture
    {
        static TreeInstance Tree(float x, float z, int index)
        {
            return new TreeInstance { position = new Vector3(x, 0.5f, z), widthScale = 1f, heightScale = 1f,
                                      index = index };
        }

        [Test]
        public void TreesRoundTripKeptToThePrototypes()
        {
            var pine = new GameObject("Pine");
            data.treePrototypes =
                new[] { new TreePrototype { prefab = pine, bendFactor = 0.25f }, new TreePrototype() };
            TreePrototype[] prototypes = data.treePrototypes;
            Assert.AreEqual(2, prototypes.Length);
            Assert.AreSame(pine, prototypes[0].prefab);
            Assert.AreEqual(0.25f, prototypes[0].bendFactor);
            Assert.IsNull(prototypes[1].prefab);

            Assert.IsFalse(data.HasTreeInstances());
            var tinted = new TreeInstance { position = new Vector3(1.5f, 0.25f, -1f),
                                            widthScale = 2f,
                                            heightScale = 3f,
                                            index = 7,
                                            color = new Color(1f, 0.5f, 0f, 2f),
                                            lightmapColor = new Color(0.2f, 0.4f, 0.6f, 0.8f),
                                            scratchValue = 9f };
            Assert.AreEqual(new Color(1f, 127f / 255f, 0f, 1f), tinted.color,
                            "stored as bytes, each channel clamped and truncated");
            data.treeInstances = new[] { tinted, Tree(0.25f, 0.25f, -2) };
            Assert.IsTrue(data.HasTreeInstances());
            TreeInstance[] read = data.treeInstances;
            Assert.AreEqual(2, read.Length);
            Assert.AreEqual(new Vector3(1f, 0.25f, 0f), read[0].position, "kept to the unit square");
            Assert.AreEqual(new[] { 2f, 3f, 9f },
                            new[] { read[0].widthScale, read[0].heightScale, read[0].scratchValue });
            Assert.AreEqual(new Color(1f, 127f / 255f, 0f, 1f), read[0].color);
            Assert.AreEqual((Color)(Color32) new Color(0.2f, 0.4f, 0.6f, 0.8f), read[0].lightmapColor);
            Assert.AreEqual(new[] { 1, 0 }, new[] { read[0].index, read[1].index }, "kept to the prototypes");

            Assert.Throws<System.NullReferenceException>(() => data.treeInstances = null);
            Assert.Throws<System.NullReferenceException>(() => data.treePrototypes = new TreePrototype[] { null });
            Assert.AreEqual(2, data.treePrototypes.Length, "a null element changes nothing");
            Object.DestroyImmediate(pine);
        }

        [Test]
        public void TreesGoWithinTheRadiusAndStandOnTheGround()
        {
            data.treePrototypes = new[] { new TreePrototype(), new TreePrototype() };
            CollectionAssert.AreEqual(new[] { "A tree couldn't be loaded because the prefab is missing",
                                              "A tree couldn't be loaded because the prefab is missing" },
                                      TerrainPlayer.Messages());
            data.treeInstances = new[] { Tree(0.5f, 0.5f, 0), Tree(0.75f, 0.5f, 1), Tree(0.9f, 0.9f, 0) };
            Assert.AreEqual(1, data.RemoveTrees(new Vector2(0.5f, 0.5f), 0.25f, 1),
                            "prototype 1 stands on the rim: it goes");
            Assert.AreEqual(new[] { 0, 0 }, System.Array.ConvertAll(data.treeInstances, t => t.index));
            Assert.AreEqual(1, data.RemoveTrees(new Vector2(0.5f, 0.5f), 0.25f, -1));
            Assert.AreEqual(0, data.RemoveTrees(new Vector2(0.5f, 0.5f), 0.25f, -1));
            Assert.AreEqual(1, data.treeInstances.Length);

            // A flat terrain without heights: every tree stands at 0.
            data.RecalculateTreePositions();
            Assert.AreEqual(new Vector3(0.9f, 0f, 0.9f), data.treeInstances[0].position);
            data.RemoveTreePrototype(0);
            CollectionAssert.AreEqual(new[] { "only implemented in editor" }, TerrainPlayer.Messages());
            Assert.AreEqual(2, data.treePrototypes.Length);
        }
    }
}
