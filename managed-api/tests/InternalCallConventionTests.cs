using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The guards every generated native applies before it reaches the engine.
    [TestFixture]
    public class InternalCallConventionTests
    {
        [Test]
        public void AnInstanceWithoutAnEngineObjectRaisesAnEmptyNullReference()
        {
            var behaviour = new Behaviour();
            var transform = new Transform();
            var cases = new TestDelegate[] {
                () => { bool enabled = behaviour.enabled; },
                () => behaviour.enabled = true,
                () => { string name = behaviour.name; },
                () => { GameObject owner = behaviour.gameObject; },
                () => { Transform own = behaviour.transform; },
                () => { Vector3 position = transform.position; },
                () => transform.rotation = Quaternion.identity,
                () => transform.TransformPoint(Vector3.one), // a static call with the instance first
                () => transform.IsChildOf(transform),
            };
            foreach (TestDelegate call in cases)
            {
                var e = Assert.Throws<NullReferenceException>(call);
                Assert.AreEqual(new NullReferenceException().Message, e.Message);
            }
        }

        [Test]
        public void ANeededArgumentThatIsNullRaisesWithTheNullText()
        {
            // The check comes before the instance is resolved, so a behaviour without an engine object
            // still reports the argument.
            var behaviour = new MonoBehaviour();
            var e = Assert.Throws<NullReferenceException>(() => behaviour.StartCoroutine_Auto(null));
            Assert.AreEqual("(null)", e.Message);
        }
    }
}
