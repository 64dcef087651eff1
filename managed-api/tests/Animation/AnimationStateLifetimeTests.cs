using System;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Animation
{
    // A state handle outlives its state; from then on it tests false, equals null and raises.
    [TestFixture]
    public class AnimationStateLifetimeTests : RigFixture
    {
        static void AssertGone(AnimationState state)
        {
            Assert.IsFalse(state, "a handle without a state tests false");
            Assert.IsTrue(state == null, "and equals null");
            Assert.Throws<NullReferenceException>(() =>
                                                  { float w = state.weight; });
            Assert.Throws<NullReferenceException>(() => state.time = 1f);
            Assert.Throws<NullReferenceException>(() =>
                                                  { string n = state.name; });
        }

        [Test]
        public void AStateOfARemovedClipRaises()
        {
            AnimationState walk = animation["Walk"];
            AnimationClip clip = walk.clip;
            Assert.IsTrue(walk);
            animation.RemoveClip(clip);
            AssertGone(walk);
            Assert.IsNull(animation["Walk"]);
            Assert.IsNull(animation.GetClip("Walk"));
        }

        [Test]
        public void AStateRemovedByNameRaises()
        {
            AnimationState wave = animation["Wave"];
            animation.RemoveClip("Wave");
            AssertGone(wave);
        }

        [Test]
        public void TheStatesOfADestroyedComponentRaise()
        {
            AnimationState walk = animation["Walk"];
            VarurIzorov.Object.DestroyImmediate(animation);
            AssertGone(walk);
        }

        [Test]
        public void AQueuedCloneRaisesOnceItHasPlayed()
        {
            AnimationState clone = animation.PlayQueued("Walk", QueueMode.PlayNow);
            Assert.IsTrue(clone);
            Run(110);
            AssertGone(clone);
        }

        [Test]
        public void AnEventsStateIsClearedWhenTheHandlerRemovesIt()
        {
            listener.removeClipInHandler = true;
            animation.Play("Wave");
            Run(15);
            Assert.That(listener.waves, Is.EqualTo(new[] { "hello" }));
            Assert.IsTrue(listener.senderGoneAfterRemoval, "the event no longer names the removed state");
            AssertGone(listener.lastSender);
        }

        [Test]
        public void HandlesOfOneStateAreEqualAndOfTwoAreNot()
        {
            AnimationState walk = animation["Walk"];
            foreach (AnimationState state in animation)
                if (state.name == "Walk")
                    Assert.AreSame(walk, state, "one wrapper per state");
            Assert.IsTrue(walk == animation["Walk"]);
            Assert.IsTrue(walk.Equals(animation["Walk"]));
            Assert.IsTrue(walk != animation["Wave"]);
            Assert.IsFalse(walk.Equals("Walk"), "nor equal to anything else");
            Assert.IsFalse(walk == null);
            AnimationState none = null;
            Assert.IsFalse(none);
        }

        [Test]
        public void DestroyingAScriptEventClearsItsRecord()
        {
            var evt = new AnimationEvent();
            evt.functionName = "OnStep";
            typeof(AnimationEvent)
                .GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(evt, null);
            var error = Assert.Throws<NullReferenceException>(() =>
                                                              { string f = evt.functionName; });
            Assert.AreEqual("Animation Event is out of scope", error.Message);
            Assert.IsNull(typeof(AnimationEvent)
                                  .GetField("nativeEvent", BindingFlags.Instance | BindingFlags.NonPublic)
                                  .GetValue(evt)
                                  .Equals(IntPtr.Zero)
                              ? null
                              : "the pointer is kept");
        }
    }
}
