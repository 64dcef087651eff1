using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class InteractiveClothTests : SceneFixture
    {
        const int kSide = 6;

        // A flat sheet a metre wide in the xz plane, row 0 along z = 0.
        static Mesh Sheet()
        {
            var vertices = new Vector3[kSide * kSide];
            var normals = new Vector3[kSide * kSide];
            for (int i = 0; i < vertices.Length; ++i)
            {
                vertices[i] = new Vector3((i % kSide) / (float)(kSide - 1), 0f, (i / kSide) / (float)(kSide - 1));
                normals[i] = Vector3.up;
            }
            var triangles = new System.Collections.Generic.List<int>();
            for (int row = 0; row + 1 < kSide; ++row)
                for (int column = 0; column + 1 < kSide; ++column)
                {
                    int a = row * kSide + column, b = a + 1, c = a + kSide, d = c + 1;
                    triangles.AddRange(new[] { a, c, b, b, c, d });
                }
            var mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.normals = normals;
            mesh.triangles = triangles.ToArray();
            return mesh;
        }

        InteractiveCloth Cloth(Vector3 position)
        {
            var cloth = scene.Make("Cloth", position, typeof(InteractiveCloth)).GetComponent<InteractiveCloth>();
            cloth.thickness = 0.05f;
            cloth.mesh = Sheet();
            return cloth;
        }

        [Test]
        public void SettingsStartAtTheirDefaultsAndOutOfRangeValuesTakeTheNearestBound()
        {
            var cloth = scene.Make("Cloth", Vector3.zero, typeof(InteractiveCloth)).GetComponent<InteractiveCloth>();
            Assert.AreEqual(1f, cloth.stretchingStiffness);
            Assert.AreEqual(0.2f, cloth.thickness);
            Assert.AreEqual(0.5f, cloth.friction);
            Assert.AreEqual(1f, cloth.density);
            Assert.AreEqual(0.5f, cloth.attachmentTearFactor);
            Assert.IsTrue(cloth.useGravity);
            Assert.IsFalse(cloth.isTeared);
            cloth.bendingStiffness = 1.5f;
            cloth.damping = -1f;
            cloth.friction = float.NaN;
            Assert.AreEqual(1f, cloth.bendingStiffness);
            Assert.AreEqual(0f, cloth.damping);
            Assert.AreEqual(0f, cloth.friction);
            cloth.externalAcceleration = new Vector3(1f, 2f, 3f);
            cloth.randomAcceleration = new Vector3(float.PositiveInfinity, 0f, 0f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), cloth.externalAcceleration);
            Assert.AreEqual(Vector3.zero, cloth.randomAcceleration);
        }

        [Test]
        public void ClothAttachedToABarHangsFromItAsThePlayerSteps()
        {
            BoxCollider bar = scene.Box("Bar", new Vector3(0.5f, 2f, 0f), new Vector3(1.2f, 0.04f, 0.04f));
            InteractiveCloth cloth = Cloth(new Vector3(0f, 2f, 0f));
            cloth.AttachToCollider(bar);
            PlayerProbe.RunFrames(60, PhysicsPlayer.kFrame);
            Vector3[] vertices = cloth.vertices;
            Assert.AreEqual(kSide * kSide, vertices.Length);
            Assert.AreEqual(kSide * kSide, cloth.normals.Length);
            for (int column = 0; column < kSide; ++column)
                Assert.AreEqual(2f, vertices[column].y, cloth.thickness, "held vertex " + column);
            Assert.Less(vertices[(kSide - 1) * kSide].y, 1.5f, "the free edge falls");
        }

        [Test]
        public void ADetachedOrDisabledClothBehavesAsAsked()
        {
            BoxCollider bar = scene.Box("Bar", new Vector3(0.5f, 2f, 0f), new Vector3(1.2f, 0.04f, 0.04f));
            InteractiveCloth cloth = Cloth(new Vector3(0f, 2f, 0f));
            cloth.AttachToCollider(bar, false, true);
            cloth.enabled = false;
            Assert.IsFalse(cloth.enabled);
            PlayerProbe.RunFrames(20, PhysicsPlayer.kFrame);
            Assert.AreEqual(2f, cloth.vertices[kSide * kSide - 1].y, 1e-4f, "a disabled cloth holds still");
            cloth.enabled = true;
            cloth.DetachFromCollider(bar);
            cloth.AddForceAtPosition(new Vector3(0f, -1f, 0f), Vector3.zero, 0f, ForceMode.VelocityChange);
            PlayerProbe.RunFrames(20, PhysicsPlayer.kFrame);
            Assert.Less(cloth.vertices[0].y, 1.5f, "the detached row falls");
        }

        [Test]
        public void AClothRendererPausesUnseenClothUnlessToldNot()
        {
            InteractiveCloth cloth = Cloth(Vector3.zero);
            var renderer = cloth.gameObject.AddComponent<ClothRenderer>();
            Assert.IsTrue(renderer.pauseWhenNotVisible);
            renderer.pauseWhenNotVisible = false;
            Assert.IsFalse(renderer.pauseWhenNotVisible);
            Assert.AreSame(renderer, cloth.GetComponent<Renderer>());
            Object.DestroyImmediate(renderer);
            Assert.Throws<System.NullReferenceException>(() => renderer.pauseWhenNotVisible = true);
        }

        [Test]
        public void ASkinnedClothTakesOneCoefficientPerWeldedVertexAndFadesOut()
        {
            GameObject character = scene.Make("Character", Vector3.zero, typeof(SkinnedMeshRenderer));
            var mesh = Sheet();
            var weights = new BoneWeight[mesh.vertexCount];
            for (int i = 0; i < weights.Length; ++i)
                weights[i].weight0 = 1f;
            mesh.boneWeights = weights;
            mesh.bindposes = new[] { Matrix4x4.identity };
            var renderer = character.GetComponent<SkinnedMeshRenderer>();
            renderer.bones = new[] { character.transform };
            renderer.sharedMesh = mesh;
            var cloth = character.AddComponent<SkinnedCloth>();
            Assert.AreEqual(0.5f, cloth.worldVelocityScale);
            cloth.worldAccelerationScale = 3f;
            Assert.AreEqual(3f, cloth.worldAccelerationScale);

            ClothSkinningCoefficient[] coefficients = cloth.coefficients;
            Assert.AreEqual(kSide * kSide, coefficients.Length);
            Assert.AreEqual(0.05f, coefficients[0].maxDistance);
            coefficients[1].maxDistance = 0.2f;
            cloth.coefficients = coefficients;
            Assert.AreEqual(0.2f, cloth.coefficients[1].maxDistance);
            PlayerProbe.TakeLog();
            cloth.coefficients = new ClothSkinningCoefficient[3];
            Assert.That(PlayerProbe.TakeLog(),
                        Has.Some.Contains("Number of coefficients must match number of vertices!"));
            Assert.AreEqual(0.2f, cloth.coefficients[1].maxDistance, "the records stay");

            cloth.SetEnabledFading(false, 0f);
            Assert.IsTrue(cloth.enabled);
            PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
            Assert.IsFalse(cloth.enabled, "faded out, the cloth is disabled");
        }

        [Test]
        public void AGoneClothRaisesNullReference()
        {
            InteractiveCloth cloth = Cloth(Vector3.zero);
            Object.DestroyImmediate(cloth);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { var unused = cloth.vertices; });
            Assert.Throws<System.NullReferenceException>(() => cloth.friction = 0.3f);
        }
    }
}
