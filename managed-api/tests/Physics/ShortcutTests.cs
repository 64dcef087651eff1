using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class ShortcutTests : SceneFixture
    {
        // From the game object and from any of its components alike; a kind it lacks is null.
        [Test]
        public void ShortcutsGiveTheFirstComponentOfTheirKind()
        {
            GameObject full =
                scene.Make("Full", Vector3.zero, typeof(Rigidbody), typeof(SphereCollider), typeof(BoxCollider),
                           typeof(ConstantForce), typeof(HingeJoint), typeof(AudioSource));
            GameObject bare = scene.Make("Bare", Vector3.zero);
            foreach (Component made in full.GetComponents<Component>())
                Assert.IsNotNull(made);
            Assert.AreEqual(7, full.GetComponents<Component>().Length, "the transform and the six added");
            foreach (GameObject gameObject in new[] { full, bare })
            {
                bool has = gameObject == full;
                Transform transform = gameObject.transform;
                Assert.AreSame(has ? gameObject.GetComponent<Rigidbody>() : null, gameObject.rigidbody);
                Assert.AreSame(has ? gameObject.GetComponent<SphereCollider>() : null, gameObject.collider,
                               "the first collider, whatever its kind");
                Assert.AreSame(has ? gameObject.GetComponent<ConstantForce>() : null, gameObject.constantForce);
                Assert.AreSame(has ? gameObject.GetComponent<HingeJoint>() : null, gameObject.hingeJoint);
                Assert.AreSame(has ? gameObject.GetComponent<AudioSource>() : null, gameObject.audio);
                Assert.AreSame(gameObject.rigidbody, transform.rigidbody);
                Assert.AreSame(gameObject.collider, transform.collider);
                Assert.AreSame(gameObject.constantForce, transform.constantForce);
                Assert.AreSame(gameObject.hingeJoint, transform.hingeJoint);
                Assert.AreSame(gameObject.audio, transform.audio);
            }
        }

        // The screen-space GUI elements and the particle components; guiElement takes either element.
        [Test]
        public void TheGUIAndParticleShortcutsFindTheirKinds()
        {
            GameObject text = scene.Make("Text", Vector3.zero, typeof(GUIText), typeof(ParticleSystem));
            GameObject picture = scene.Make("Picture", Vector3.zero, typeof(GUITexture));
            var emitter = (ParticleEmitter)picture.AddComponent("EllipsoidParticleEmitter");
            GameObject bare = scene.Make("Bare", Vector3.zero);

            Assert.AreSame(text.GetComponent<GUIText>(), text.guiText);
            Assert.AreSame(text.guiText, text.guiElement);
            Assert.AreSame(text.guiText, text.transform.guiElement);
            Assert.IsNull(text.guiTexture);
            Assert.AreSame(text.GetComponent<ParticleSystem>(), text.transform.particleSystem);
            Assert.AreSame(picture.GetComponent<GUITexture>(), picture.guiTexture);
            Assert.AreSame(picture.guiTexture, picture.transform.guiTexture);
            Assert.AreSame(picture.guiTexture, picture.guiElement);
            Assert.IsNull(picture.transform.guiText);
            Assert.AreSame(emitter, picture.particleEmitter);
            Assert.AreSame(emitter, picture.transform.particleEmitter);
            Transform none = bare.transform;
            Assert.IsNull(none.guiText);
            Assert.IsNull(none.guiTexture);
            Assert.IsNull(none.guiElement);
            Assert.IsNull(none.particleSystem);
            Assert.IsNull(none.particleEmitter);
            Assert.IsNull(bare.guiElement);
            Assert.IsNull(bare.particleEmitter);
        }
    }
}
