using System;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Core
{
    // The plain data the engine's scheduler and class checks read from yield instructions and
    // attributes.
    [TestFixture]
    public class BehaviourTests
    {
        static float SecondsOf(WaitForSeconds wait)
        {
            return (float)typeof(WaitForSeconds)
                .GetField("m_Seconds", BindingFlags.NonPublic | BindingFlags.Instance)
                .GetValue(wait);
        }

        [Test]
        public void AWaitKeepsItsSecondsAsGiven()
        {
            foreach (float seconds in new[] { 0.0f, -1.5f, 0.25f, float.PositiveInfinity })
                Assert.AreEqual(seconds, SecondsOf(new WaitForSeconds(seconds)));
            Assert.IsInstanceOf<YieldInstruction>(new WaitForFixedUpdate());
            Assert.IsInstanceOf<YieldInstruction>(new WaitForEndOfFrame());
        }

        [Test]
        public void AttributesKeepWhatTheyWereGiven()
        {
            var cases = new[] {
                new { made = new RequireComponent(typeof(Probe)), types = new[] { typeof(Probe), null, null } },
                new { made = new RequireComponent(typeof(Probe), typeof(Ticker)),
                      types = new[] { typeof(Probe), typeof(Ticker), null } },
                new { made = new RequireComponent(typeof(Probe), typeof(Ticker), typeof(Receiver)),
                      types = new[] { typeof(Probe), typeof(Ticker), typeof(Receiver) } },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.types, new[] { c.made.firstType, c.made.secondType, c.made.thirdType });
            Assert.AreEqual("Game/Probe", new AddComponentMenu("Game/Probe").componentMenu);
            Assert.AreEqual("Reset Probe", new ContextMenu("Reset Probe").menuItem);
        }
    }
}
