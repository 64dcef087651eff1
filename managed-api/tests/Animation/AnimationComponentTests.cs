using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Animation
{
    [TestFixture]
    public class AnimationComponentTests : RigFixture
    {
        const float kTolerance = 1e-4f;

        // Steps of a script of plays: "Play Walk", "CrossFade Wave 0.5", "Blend Wave 0.5 0.25",
        // "CrossFade Wave" (the defaults), "run 10" (frames of 0.02 s).
        void Perform(string steps)
        {
            foreach (string step in steps.Split(';'))
            {
                string[] w = step.Trim().Split(' ');
                float[] n = w.Skip(2).Select(float.Parse).ToArray();
                switch (w[0] + n.Length)
                {
                case "run0": Run(int.Parse(w[1])); break;
                case "Play0": Assert.IsTrue(animation.Play(w[1])); break;
                case "CrossFade0": animation.CrossFade(w[1]); break;
                case "CrossFade1": animation.CrossFade(w[1], n[0]); break;
                case "CrossFade2": animation.CrossFade(w[1], n[0], (PlayMode)(int)n[1]); break;
                case "Blend0": animation.Blend(w[1]); break;
                case "Blend1": animation.Blend(w[1], n[0]); break;
                case "Blend2": animation.Blend(w[1], n[0], n[1]); break;
                default: Assert.Fail("unknown step " + step); break;
                }
            }
        }

        // Weights and times worked by hand: a fade moves the weight linearly from where it is to its
        // target over the fade length; the state faded out by a cross-fade stops (time 0) when it
        // arrives; a fade of 0.001 s or less acts at once.
        [TestCase("Play Walk; run 10", true, 1f, 0.2f, false, 0f, 0f)]
        [TestCase("Play Walk; run 10; CrossFade Wave 0.5; run 10", true, 0.6f, 0.4f, true, 0.4f, 0.2f)]
        [TestCase("Play Walk; run 10; CrossFade Wave 0.5; run 30", false, 0f, 0f, true, 1f, 0.6f)]
        [TestCase("Play Walk; run 10; CrossFade Wave 0.001; run 5", false, 0f, 0f, true, 1f, 0.1f)]
        [TestCase("Play Walk; run 10; CrossFade Wave 0.0011; run 0", true, 1f, 0.2f, true, 0f, 0f)]
        [TestCase("CrossFade Wave; run 6", false, 0f, 0f, true, 0.4f, 0.12f)] // 0.3 s
        [TestCase("CrossFade Wave; run 20", false, 0f, 0f, true, 1f, 0.4f)]
        [TestCase("Play Walk; run 10; Blend Wave 0.5 0.25; run 5", true, 1f, 0.3f, true, 0.2f, 0.1f)]
        [TestCase("Play Walk; run 10; Blend Wave 0.4; run 15", true, 1f, 0.5f, true, 0.4f, 0.3f)] // 0.3 s
        [TestCase("Blend Wave; run 6", false, 0f, 0f, true, 0.4f, 0.12f)] // to 1 over 0.3 s
        [TestCase("Play Walk; run 10; Play Wave; run 5", false, 0f, 0f, true, 1f, 0.1f)]
        public void PlaysFadesAndBlendsMoveWeightsAndTimes(string steps, bool walkEnabled, float walkWeight,
                                                           float walkTime, bool waveEnabled, float waveWeight,
                                                           float waveTime)
        {
            Perform(steps);
            AnimationState walk = animation["Walk"], wave = animation["Wave"];
            Assert.AreEqual(walkEnabled, walk.enabled, "Walk enabled");
            Assert.AreEqual(walkWeight, walk.weight, kTolerance, "Walk weight");
            Assert.AreEqual(walkTime, walk.time, kTolerance, "Walk time");
            Assert.AreEqual(waveEnabled, wave.enabled, "Wave enabled");
            Assert.AreEqual(waveWeight, wave.weight, kTolerance, "Wave weight");
            Assert.AreEqual(waveTime, wave.time, kTolerance, "Wave time");
        }

        [Test]
        public void AllLayersModeFadesOutOtherLayersToo()
        {
            animation["Walk"].layer = 1;
            Perform("Play Walk; run 5; CrossFade Wave 0.5 0; run 5");
            Assert.AreEqual(1f, animation["Walk"].weight, kTolerance, "another layer is out of scope");
            Perform("CrossFade Wave 0.5 4; run 5");
            Assert.AreEqual(0.8f, animation["Walk"].weight, kTolerance, "mode 4 reaches every layer");
        }

        // Walk (2 s, once) plays; a queued Wave is a clone that starts when Walk's remaining time
        // falls to the fade length: at 2 s for PlayQueued, at 1.5 s for a fade of 0.5.
        [Test]
        public void PlayQueuedStartsTheCloneWhenThePlayingStateEnds()
        {
            animation.Play("Walk");
            AnimationState clone = animation.PlayQueued("Wave");
            Assert.AreEqual("Wave - Queued Clone", clone.name);
            Assert.AreSame(animation["Wave"].clip, clone.clip);
            Assert.AreSame(clone, animation["Wave - Queued Clone"], "one wrapper per state");
            Run(95);
            Assert.IsFalse(clone.enabled, "waits at 1.9 s");
            Assert.IsTrue(animation.IsPlaying("Walk"));
            Run(15);
            Assert.IsFalse(animation["Walk"].enabled, "Walk ended at 2 s");
            Assert.IsTrue(clone.enabled);
            Assert.AreEqual(1f, clone.weight, kTolerance);
            Assert.AreEqual(0.2f, clone.time, AnimationPlayer.kFrame + kTolerance, "started at 2 s");
            Assert.IsTrue(animation.IsPlaying("Wave"), "the clone plays for its state's name");
            Assert.IsFalse(animation["Wave"].enabled);
        }

        [Test]
        public void CrossFadeQueuedFadesTheCloneInOverTheEndOfThePlayingState()
        {
            animation.Play("Walk");
            AnimationState clone = animation.CrossFadeQueued("Wave", 0.5f);
            Run(70);
            Assert.IsFalse(clone.enabled, "waits at 1.4 s");
            Run(10);
            // Fading in since 1.5 s, for 0.1 s of 0.5 s; the frame it starts in may be either side.
            Assert.IsTrue(clone.enabled);
            Assert.AreEqual(0.2f, clone.weight, 0.04f + kTolerance, "clone weight at 1.6 s");
            Assert.AreEqual(1f - clone.weight, animation["Walk"].weight, kTolerance, "Walk fades out as it fades in");
        }

        [Test]
        public void QueueModePlayNowCrossFadesTheCloneAtOnce()
        {
            animation.Play("Walk");
            AnimationState clone = animation.CrossFadeQueued("Wave", 0.5f, QueueMode.PlayNow);
            Run(10);
            Assert.AreEqual(0.4f, clone.weight, kTolerance);
            Assert.AreEqual(0.6f, animation["Walk"].weight, kTolerance);
            clone = animation.PlayQueued("Walk", QueueMode.PlayNow);
            Assert.IsTrue(clone.enabled);
            Assert.AreEqual(1f, clone.weight, kTolerance);
        }

        [Test]
        public void AQueuedCloneTakesClipWrapModeAndLayerButNotSpeedOrBlendMode()
        {
            AnimationState wave = animation["Wave"];
            wave.layer = 3;
            wave.wrapMode = WrapMode.PingPong;
            wave.speed = 2f;
            wave.blendMode = AnimationBlendMode.Additive;
            AnimationState clone = animation.PlayQueued("Wave");
            Assert.AreSame(wave.clip, clone.clip);
            Assert.AreEqual(3, clone.layer);
            Assert.AreEqual(WrapMode.PingPong, clone.wrapMode);
            Assert.AreEqual(1f, clone.speed);
            Assert.AreEqual(AnimationBlendMode.Blend, clone.blendMode);
        }

        [Test]
        public void PlayModeOneQueuesByName()
        {
            animation.Play("Walk");
            Assert.IsTrue(animation.Play("Wave", PlayModeAlias.Queue));
            Assert.IsTrue(animation["Walk"].enabled, "the playing state plays on");
            Assert.IsNotNull(animation["Wave - Queued Clone"]);
        }

        [Test]
        public void StopAndRewindReachTheNamedStatesAndTheirClones()
        {
            animation.Play("Walk");
            AnimationState clone = animation.PlayQueued("Wave", QueueMode.PlayNow, PlayMode.StopAll);
            Run(10);
            animation.Rewind("Wave");
            Assert.AreEqual(0f, animation["Wave"].time);
            Assert.AreEqual(0.2f, clone.time, kTolerance, "rewinding a name leaves its clones");
            animation.Stop("Wave");
            Assert.IsFalse(clone.enabled, "stopping a name stops its clones");
            Assert.IsFalse(animation.IsPlaying("Wave"));
            animation.Play("Walk");
            Run(10);
            animation.Rewind();
            Assert.AreEqual(0f, animation["Walk"].time);
            Assert.IsTrue(animation.isPlaying);
            Run(5);
            animation.Stop();
            Assert.IsFalse(animation.isPlaying);
            Assert.AreEqual(0f, animation["Walk"].time, "stopping rewinds");
        }

        [Test]
        public void NamesWithoutAStateLogAndPlayNothing()
        {
            Assert.IsTrue(animation.Play("Run"));
            animation.CrossFade("Run");
            Assert.IsNull(animation.PlayQueued("Run"));
            Assert.IsNull(animation["Run"]);
            Assert.IsNull(animation.GetClip("Run"));
            string expected =
                "The animation state Run could not be played because it couldn't be found!\nPlease attach " +
                "an animation clip with the name 'Run' or call this function only for existing animations.";
            Assert.That(AnimationPlayer.LogMessages(), Is.EqualTo(new[] { expected, expected, expected }));
            Assert.IsFalse(animation.isPlaying);
        }

        [Test]
        public void TheDefaultClipPlaysWithoutAName()
        {
            Assert.AreEqual("Walk", animation.clip.name);
            Assert.IsTrue(animation.Play());
            Assert.IsTrue(animation["Walk"].enabled);
            animation.Stop();
            animation.clip = null;
            Assert.IsFalse(animation.Play(PlayMode.StopAll), "no default clip");
            Assert.IsEmpty(AnimationPlayer.LogMessages());
        }

        [Test]
        public void TheEnumeratorReadsTheStatesAsItGoes()
        {
            IEnumerator<string> names = animation.Cast<AnimationState>().Select(s => s.name).GetEnumerator();
            var seen = new List<string>();
            while (names.MoveNext())
                seen.Add(names.Current);
            Assert.That(seen, Is.EquivalentTo(new[] { "Walk", "Wave" }));

            System.Collections.IEnumerator e = animation.GetEnumerator();
            var error = Assert.Throws<ZiruzException>(() =>
                                                      { object o = e.Current; });
            Assert.AreEqual("Animation State out of bounds!", error.Message);
            Assert.IsTrue(e.MoveNext());
            Assert.IsTrue(e.MoveNext());
            animation.AddClip(animation["Walk"].clip, "Stroll");
            Assert.IsTrue(e.MoveNext(), "a clip added meanwhile is seen");
            Assert.IsFalse(e.MoveNext());
            e.Reset();
            Assert.IsTrue(e.MoveNext());
        }

        [Test]
        public void TheEnumeratorPastTheLastStateRaises()
        {
            System.Collections.IEnumerator e = animation.GetEnumerator();
            while (e.MoveNext())
            {
            }
            var error = Assert.Throws<ZiruzException>(() =>
                                                      { object o = e.Current; },
                                                      "index 2, the state count");
            Assert.AreEqual("Animation State out of bounds!", error.Message);
        }

        [Test]
        public void AddClipTakesTheClipItselfOnlyWhole()
        {
            AnimationClip walk = animation.GetClip("Walk");
            animation.AddClip(walk, "Walk");
            Assert.AreSame(walk, animation.GetClip("Walk"), "the whole clip under its own name is the clip itself");
            Assert.AreEqual(2, animation.GetClipCount(), "and replaces its entry");
            animation.AddClip(walk, "Stroll");
            Assert.AreNotSame(walk, animation.GetClip("Stroll"), "another name makes a copy");
            Assert.AreEqual("Stroll", animation.GetClip("Stroll").name);
            animation.AddClip(walk, "Start", 0, 30);
            Assert.AreNotSame(walk, animation.GetClip("Start"), "a range makes a copy");
            Assert.AreEqual(4, animation.GetClipCount());
            Assert.Throws<NullReferenceException>(() => animation.AddClip(null, "Nothing"));
            animation.RemoveClip("Stroll");
            Assert.AreEqual(3, animation.GetClipCount());
        }

        [Test]
        public void StatePropertiesReadBack()
        {
            AnimationState walk = animation["Walk"];
            Assert.AreEqual(2f, walk.length, kTolerance);
            walk.normalizedTime = 0.25f;
            Assert.AreEqual(0.5f, walk.time, kTolerance);
            walk.normalizedSpeed = 1f;
            Assert.AreEqual(2f, walk.speed, kTolerance, "normalized speed 1 on a 2-second state");
            walk.weight = 3f;
            Assert.AreEqual(3f, walk.weight, "weights are not clamped");
            walk.wrapMode = WrapMode.PingPong;
            walk.blendMode = AnimationBlendMode.Additive;
            walk.layer = 2;
            walk.name = "Stride";
            Assert.AreEqual(WrapMode.PingPong, walk.wrapMode);
            Assert.AreEqual(AnimationBlendMode.Additive, walk.blendMode);
            Assert.AreEqual(2, walk.layer);
            Assert.AreSame(walk, animation["Stride"]);
            animation.wrapMode = WrapMode.ClampForever;
            Assert.AreEqual(WrapMode.ClampForever, walk.wrapMode, "the component's wrap mode reaches every state");
        }

        [Test]
        public void MixingTransformsNeedATransform()
        {
            AnimationState walk = animation["Walk"];
            Transform arm = rig.transform.Find("Arm");
            walk.AddMixingTransform(arm);
            walk.RemoveMixingTransform(arm);
            walk.RemoveMixingTransform(arm);
            Assert.That(AnimationPlayer.LogMessages(), Is.EqualTo(new[] {
                "RemoveMixingTransform couldn't find transform 'Arm' in a list of mixing transforms. You can only " +
                "remove transforms that have been added through AddMixingTransform"
            }));
            Assert.Throws<NullReferenceException>(() => walk.AddMixingTransform(null));
        }

        [Test]
        public void LocalBoundsFollowTheCullingType()
        {
            var box = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f));
            animation.localBounds = box;
            Assert.AreEqual(AnimationCullingType.BasedOnUserBounds, animation.cullingType);
            Assert.AreEqual(box, animation.localBounds);
            animation.animateOnlyIfVisible = true;
            Assert.AreEqual(AnimationCullingType.BasedOnRenderers, animation.cullingType);
            Assert.AreEqual(new Bounds(Vector3.zero, Vector3.zero), animation.localBounds);
            animation.animateOnlyIfVisible = false;
            Assert.AreEqual(AnimationCullingType.AlwaysAnimate, animation.cullingType);
        }

        [Test]
        public void PlayingMovesTheHierarchyAndSampleAppliesAtOnce()
        {
            Transform arm = rig.transform.Find("Arm");
            AnimationState walk = animation["Walk"];
            walk.enabled = true;
            walk.weight = 1f;
            walk.time = 0.5f;
            animation.Sample();
            Assert.AreEqual(0.5f, arm.localPosition.x, kTolerance, "Walk moves the arm 1 unit a second");
            animation.Play("Walk");
            Run(25);
            Assert.AreEqual(1f, arm.localPosition.x, kTolerance, "Play goes on from the state's time");

            rig.SampleAnimation(animation.GetClip("Wave"), 0.5f);
            Assert.AreEqual(1.5f, arm.localPosition.y, kTolerance, "Wave lifts the arm 1 unit a second from 1");
            Assert.Throws<NullReferenceException>(() => rig.SampleAnimation(null, 0f));
        }

        [Test]
        public void TheShortcutsFindTheComponentAndTheRetiredCallsOnlyLog()
        {
            Assert.AreSame(animation, rig.GetComponent<VarurIzorov.Animation>());
            Assert.AreSame(animation, listener.animation);
            Assert.IsNull(rig.transform.Find("Arm").gameObject.animation);
            rig.PlayAnimation(animation.clip);
            rig.StopAnimation();
            Assert.That(AnimationPlayer.LogMessages(),
                        Is.EqualTo(
                            new[] { "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();",
                                    "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();" }));
            Assert.IsFalse(animation.isPlaying);
        }

        [Test]
        public void EventsReachTheScriptWithTheirState()
        {
            animation.Play("Walk");
            animation.Blend("Wave");
            Run(65);
            Assert.That(listener.steps, Is.EqualTo(new[] { 7 }), "Walk's event at 0.5 s");
            Assert.That(listener.waves, Is.EqualTo(new[] { "hello", "hello" }),
                        "Wave loops once a second: at 0.25 s and 1.25 s");
            Assert.That(listener.senders, Is.EqualTo(new[] { "Wave", "Wave" }));
            Assert.AreSame(animation["Wave"], listener.lastSender);
            Assert.IsTrue(listener.raisedOnWrite, "an event the engine hands out is read-only");
            var error = Assert.Throws<NullReferenceException>(() =>
                                                              { float t = listener.lastEvent.time; });
            Assert.AreEqual("Animation Event is out of scope", error.Message, "the event is detached after the call");
        }

        [Test]
        public void CurvesOfTypesThatCannotBeAnimatedAreLoggedAndLeaveTheClip()
        {
            var clip = new AnimationClip();
            var curve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(3f, 1f));
            clip.SetCurve("", typeof(UnpackedScript), "reach", curve);
            clip.SetCurve("", typeof(string), "Length", curve);
            Assert.That(AnimationPlayer.LogMessages(),
                        Is.EqualTo(new[] { "The script class couldn't be found",
                                           "Can't assign curve because the type does not inherit from Component." }));
            Assert.AreEqual(1f, clip.length, "still empty");
            clip.SetCurve("", typeof(EventListener), "reach", curve);
            Assert.AreEqual(3f, clip.length, "a packed script's field takes the curve");
        }

        [Test]
        public void ClipsMadeByScriptsTakeEventsAndCurves()
        {
            var clip = new AnimationClip();
            Assert.AreEqual(1f, clip.length, "an empty clip spans a second");
            clip.SetCurve("Arm", typeof(Transform), "localPosition.z",
                          new AnimationCurve(new Keyframe(0f, 0f, 4f, 4f), new Keyframe(1f, 4f, 4f, 4f)));
            Assert.AreEqual(1f, clip.length, kTolerance);
            var evt = new AnimationEvent();
            evt.time = 0.5f;
            evt.functionName = "OnStep";
            evt.intParameter = 9;
            clip.AddEvent(evt);
            evt.intParameter = 10;
            clip.wrapMode = WrapMode.Loop;
            Assert.AreEqual(WrapMode.Loop, clip.wrapMode);
            Assert.Throws<NullReferenceException>(() => clip.SetCurve("", null, "x", null));
            Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));

            animation.AddClip(clip, "Reach");
            animation.Play("Reach");
            Run(30);
            Assert.That(listener.steps, Is.EqualTo(new[] { 9 }), "the clip kept a copy of the event");
            Assert.AreEqual(2.4f, rig.transform.Find("Arm").localPosition.z, 1e-3f);
            clip.ClearCurves();
            Assert.AreEqual(0.5f, clip.length, kTolerance, "the event alone spans the range");
        }
    }
}
