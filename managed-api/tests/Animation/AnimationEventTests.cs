using NUnit.Framework;
using VarurIzorov;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class AnimationEventTests
    {
        [Test]
        public void ANewEventStartsEmptyAndItsTwoTextNamesAreOneValue()
        {
            var step = new AnimationEvent();
            Assert.AreEqual(0.0f, step.time);
            Assert.AreEqual("", step.functionName);
            Assert.AreEqual("", step.stringParameter);
            Assert.AreEqual(0.0f, step.floatParameter);
            Assert.AreEqual(0, step.intParameter);
            Assert.IsNull(step.objectReferenceParameter);
            Assert.AreEqual(SendMessageOptions.RequireReceiver, step.messageOptions);

            step.data = "left";
            Assert.AreEqual("left", step.stringParameter);
            step.stringParameter = "right";
            Assert.AreEqual("right", step.data);
        }

        [Test]
        public void AScriptsOwnEventKeepsWhatIsWritten()
        {
            var land = new AnimationEvent();
            land.time = 0.75f;
            land.functionName = "Land";
            land.floatParameter = -2.5f;
            land.intParameter = int.MinValue;
            land.messageOptions = SendMessageOptions.DontRequireReceiver;
            Assert.AreEqual(0.75f, land.time);
            Assert.AreEqual("Land", land.functionName);
            Assert.AreEqual(-2.5f, land.floatParameter);
            Assert.AreEqual(int.MinValue, land.intParameter);
            Assert.AreEqual(SendMessageOptions.DontRequireReceiver, land.messageOptions);
            Assert.AreEqual(0.0f, new AnimationEvent().time, "each event has its own record");
        }
    }
}
