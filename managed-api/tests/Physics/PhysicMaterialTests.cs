using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class PhysicMaterialTests : SceneFixture
    {
        [Test]
        public void AScriptMadeMaterialHasTheDefaultsAndKeepsWhatIsSet()
        {
            var ice = new PhysicMaterial("Ice");
            Assert.AreEqual("Ice", ice.name);
            Assert.AreEqual("", new PhysicMaterial().name);
            Assert.AreEqual(0.4f, ice.dynamicFriction);
            Assert.AreEqual(0.4f, ice.staticFriction);
            Assert.AreEqual(0f, ice.bounciness);
            Assert.AreEqual(PhysicMaterialCombine.Average, ice.frictionCombine);
            Assert.AreEqual(Vector3.zero, ice.frictionDirection2);

            ice.dynamicFriction = 0.05f;
            ice.staticFriction = 0.1f;
            ice.bouncyness = 0.25f;
            ice.frictionCombine = PhysicMaterialCombine.Minimum;
            ice.bounceCombine = PhysicMaterialCombine.Maximum;
            ice.frictionDirection = new Vector3(0f, 0f, 5f);
            ice.dynamicFriction2 = 0.7f;
            ice.staticFriction2 = 0.8f;
            Assert.AreEqual(0.05f, ice.dynamicFriction);
            Assert.AreEqual(0.1f, ice.staticFriction);
            Assert.AreEqual(0.25f, ice.bounciness);
            Assert.AreEqual(PhysicMaterialCombine.Minimum, ice.frictionCombine);
            Assert.AreEqual(PhysicMaterialCombine.Maximum, ice.bounceCombine);
            Assert.AreEqual(new Vector3(0f, 0f, 5f), ice.frictionDirection2,
                            "stored as given, normalised for the kit only");
            Assert.AreEqual(0.7f, ice.dynamicFriction2);
            Assert.AreEqual(0.8f, ice.staticFriction2);
            Object.Destroy(ice);
        }

        [Test]
        public void AColliderReadsItsMaterialAsItsOwnCopy()
        {
            BoxCollider box = scene.Box("Box", Vector3.zero, Vector3.one);
            Assert.IsNull(box.sharedMaterial);
            PhysicMaterial fallback = box.material;
            Assert.AreEqual("Default (Instance)", fallback.name);
            Assert.AreSame(fallback, box.sharedMaterial, "the copy is the collider's material now");
            Assert.AreSame(fallback, box.material, "and is read again, not copied again");

            var rubber = new PhysicMaterial("Rubber");
            rubber.bounciness = 0.9f;
            rubber.bounceCombine = PhysicMaterialCombine.Maximum;
            box.sharedMaterial = rubber;
            Assert.AreSame(rubber, box.sharedMaterial);
            PhysicMaterial own = box.material;
            Assert.AreNotSame(rubber, own);
            Assert.AreEqual("Rubber (Instance)", own.name);
            Assert.AreEqual(0.9f, own.bounciness);
            Assert.AreEqual(PhysicMaterialCombine.Maximum, own.bounceCombine);
            own.bounciness = 0.1f;
            Assert.AreEqual(0.9f, rubber.bounciness, "the shared material is left as it was");

            box.material = rubber;
            Assert.AreSame(rubber, box.sharedMaterial);
            box.sharedMaterial = null;
            Assert.IsNull(box.sharedMaterial);
            Object.Destroy(rubber);
        }

        // A ball dropped on the floor comes back up only from a bouncy surface.
        [Test]
        public void BouncinessMakesABallRebound()
        {
            float[] highest = new float[2];
            for (int bouncy = 0; bouncy < 2; ++bouncy)
            {
                scene.Floor();
                GameObject ball =
                    scene.Make("Ball", new Vector3(0f, 2f, 0f), typeof(SphereCollider), typeof(Rigidbody));
                var material = new PhysicMaterial("Ball");
                material.bounciness = bouncy;
                material.bounceCombine = PhysicMaterialCombine.Maximum;
                ball.GetComponent<SphereCollider>().sharedMaterial = material;
                var body = ball.GetComponent<Rigidbody>();
                // Until it has landed, then the highest point after.
                bool landed = false;
                for (int frame = 0; frame < 150; ++frame)
                {
                    PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
                    landed |= ball.transform.position.y < 0.6f;
                    if (landed)
                        highest[bouncy] = Mathf.Max(highest[bouncy], body.velocity.y);
                }
                Assert.IsTrue(landed, "the ball fell to the floor");
                scene.Clear();
                Object.Destroy(material);
            }
            Assert.That(highest[0], Is.LessThan(0.5f), "a dead surface keeps the ball down");
            Assert.That(highest[1], Is.GreaterThan(3f), "a bouncy one sends it back up");
        }
    }
}
