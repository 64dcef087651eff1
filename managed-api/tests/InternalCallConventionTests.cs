using System;
using System.Reflection;
using System.Reflection.Emit;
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
                () =>
                { bool enabled = behaviour.enabled; },
                () => behaviour.enabled = true,
                () =>
                { string name = behaviour.name; },
                () =>
                { GameObject owner = behaviour.gameObject; },
                () =>
                { Transform own = behaviour.transform; },
                () =>
                { Vector3 position = transform.position; },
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

        // Called on null by "call", which leaves out the null check "callvirt" makes: a native trusts
        // the runtime's own check of the instance, and would otherwise read through null.
        static TestDelegate CallOnNull(Type type, string property, bool set)
        {
            PropertyInfo info = type.GetProperty(property);
            MethodInfo accessor = set ? info.GetSetMethod() : info.GetGetMethod();
            var method = new DynamicMethod("CallOnNull", typeof(void), Type.EmptyTypes,
                                           typeof(InternalCallConventionTests).Module);
            ILGenerator il = method.GetILGenerator();
            il.Emit(OpCodes.Ldnull);
            if (set)
            {
                LocalBuilder value = il.DeclareLocal(info.PropertyType);
                il.Emit(OpCodes.Ldloc, value);
            }
            il.Emit(OpCodes.Call, accessor);
            if (!set)
                il.Emit(OpCodes.Pop);
            il.Emit(OpCodes.Ret);
            return (TestDelegate)method.CreateDelegate(typeof(TestDelegate));
        }

        [Test]
        public void ANullInstanceRaisesAnEmptyNullReferenceWithoutTheCallersCheck()
        {
            var cases = new[] {
                CallOnNull(typeof(Behaviour), "enabled", false),
                CallOnNull(typeof(Behaviour), "enabled", true),
                CallOnNull(typeof(Component), "gameObject", false),
                CallOnNull(typeof(VarurIzorov.Object), "name", true),
                CallOnNull(typeof(Transform), "position", false), // through its private extern on this
                CallOnNull(typeof(Transform), "rotation", true),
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
