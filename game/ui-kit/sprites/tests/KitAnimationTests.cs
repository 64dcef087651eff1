using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class KitAnimationTests : KitFixture
    {
        // Penner's curves written again from their published normalised forms, in double precision:
        // value = b + c * f(t / d).
        static readonly Dictionary<KitAnimation.EASING_TYPE, Func<double, double>> kReference =
            new Dictionary<KitAnimation.EASING_TYPE, Func<double, double>> {
                { KitAnimation.EASING_TYPE.Linear, u => u },
                { KitAnimation.EASING_TYPE.QuadraticIn, u => u * u },
                { KitAnimation.EASING_TYPE.QuadraticOut, u => 1 - (1 - u) * (1 - u) },
                { KitAnimation.EASING_TYPE.QuadraticInOut, u => u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u) },
                { KitAnimation.EASING_TYPE.CubicIn, u => u * u * u },
                { KitAnimation.EASING_TYPE.CubicOut, u => 1 - Math.Pow(1 - u, 3) },
                { KitAnimation.EASING_TYPE.CubicInOut, u => u < 0.5 ? 4 * u * u * u : 1 - 4 * Math.Pow(1 - u, 3) },
                { KitAnimation.EASING_TYPE.QuarticIn, u => Math.Pow(u, 4) },
                { KitAnimation.EASING_TYPE.QuarticOut, u => 1 - Math.Pow(1 - u, 4) },
                { KitAnimation.EASING_TYPE.QuinticInOut,
                  u => u < 0.5 ? 16 * Math.Pow(u, 5) : 1 - 16 * Math.Pow(1 - u, 5) },
                { KitAnimation.EASING_TYPE.SinusoidalIn, u => 1 - Math.Cos(u * Math.PI / 2) },
                { KitAnimation.EASING_TYPE.SinusoidalOut, u => Math.Sin(u * Math.PI / 2) },
                { KitAnimation.EASING_TYPE.SinusoidalInOut, u => (1 - Math.Cos(Math.PI * u)) / 2 },
                { KitAnimation.EASING_TYPE.ExponentialIn, u => Math.Pow(2, 10 * (u - 1)) },
                { KitAnimation.EASING_TYPE.ExponentialOut, u => 1 - Math.Pow(2, -10 * u) },
                { KitAnimation.EASING_TYPE.CircularIn, u => 1 - Math.Sqrt(1 - u * u) },
                { KitAnimation.EASING_TYPE.CircularOut, u => Math.Sqrt(1 - (u - 1) * (u - 1)) },
                { KitAnimation.EASING_TYPE.BackIn, u => u * u * (2.70158 * u - 1.70158) },
                { KitAnimation.EASING_TYPE.BackOut, u => 1 + Math.Pow(u - 1, 2) * (2.70158 * (u - 1) + 1.70158) },
                { KitAnimation.EASING_TYPE.BounceOut, Bounce },
                { KitAnimation.EASING_TYPE.BounceIn, u => 1 - Bounce(1 - u) },
                { KitAnimation.EASING_TYPE.ElasticOut,
                  u => u == 0   ? 0
                       : u == 1 ? 1
                                : Math.Pow(2, -10 * u) * Math.Sin((u - 0.075) * 2 * Math.PI / 0.3) + 1 },
                { KitAnimation.EASING_TYPE.CubicOutIn,
                  u => u < 0.5 ? (1 - Math.Pow(1 - 2 * u, 3)) / 2 : 0.5 + Math.Pow(2 * u - 1, 3) / 2 },
            };

        static double Bounce(double u)
        {
            if (u < 1 / 2.75)
                return 7.5625 * u * u;
            if (u < 2 / 2.75)
                return 7.5625 * (u - 1.5 / 2.75) * (u - 1.5 / 2.75) + 0.75;
            if (u < 2.5 / 2.75)
                return 7.5625 * (u - 2.25 / 2.75) * (u - 2.25 / 2.75) + 0.9375;
            return 7.5625 * (u - 2.625 / 2.75) * (u - 2.625 / 2.75) + 0.984375;
        }

        [Test]
        public void EasingsFollowPennersCurves()
        {
            const float b = 3, c = -5, d = 2;
            foreach (var pair in kReference)
            {
                KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(pair.Key);
                for (int i = 0; i <= 20; ++i)
                {
                    float t = d * i / 20f;
                    double expected = b + c * pair.Value(t / d);
                    Assert.AreEqual(expected, easing(t, b, c, d), 2e-4, pair.Key + " at " + t);
                }
            }
            Assert.AreEqual(KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.Linear),
                            KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)42));
            Assert.AreEqual(KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.Linear),
                            KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)(-1)));
            Assert.AreEqual(1, KitAnimation.ExponentialIn(0, 0, 1024, 1), 1e-4f);
            Assert.AreEqual(7, KitAnimation.Spring(0, 7, 3, 1));
            Assert.AreEqual(10, KitAnimation.Spring(5, 7, 3, 1), 1e-5f, "past the end: clamped");
            Assert.AreEqual(7, KitAnimation.ElasticIn(0.5f, 7, 0, 1), "no change");
            Assert.AreEqual(-0.02706f, KitAnimation.Punch(1, 0.5f), 1e-4f);
            Assert.AreEqual(0, KitAnimation.Punch(2, 1));
        }

        StateSprite MakeSprite()
        {
            var sprite = (StateSprite)Make("Faded", Vector3.zero).AddComponent(typeof(StateSprite));
            sprite.width = sprite.height = 1;
            return sprite;
        }

        [Test]
        public void AFadeRunsOnTheClockAndLeavesThePumpAtItsEnd()
        {
            StateSprite sprite = MakeSprite();
            var ended = new List<KitAnimation>();
            KitFadeSprite fade =
                KitFadeSprite.Launch(sprite, KitAnimation.ANIM_MODE.By, Color.white, new Color(0, 0, 0, -1),
                                     KitAnimation.Linear, 1, 0, null, a => ended.Add(a));
            int before = KitAnimationPump.Instance.AnimationCount;
            SpriteKitPlayer.Run(25);
            Assert.AreEqual(0.5f, sprite.color.a, 0.03f, "half way");
            Assert.AreEqual(1, sprite.color.r, "only the alpha changes");
            SpriteKitPlayer.Run(30);
            Assert.AreEqual(0, sprite.color.a, "the end value");
            Assert.AreEqual(new[] { fade }, ended.ToArray(), "the completion delegate once");
            Assert.AreEqual(before - 1, KitAnimationPump.Instance.AnimationCount);
            Assert.IsFalse(fade.Running);
        }

        [Test]
        public void StoppingEndingAndClearingCallTheirDelegates()
        {
            GameObject subject = Make("Moved", Vector3.zero);
            var calls = new List<string>();
            var cases = new[] {
                new { what = "stopped", act = (Action<KitAnimation>)(a => KitAnimationPump.Instance.StopAnimation(a)),
                      x = 0f, calls = 1 },
                new { what = "ended",
                      act = (Action<KitAnimation>)(a => KitAnimationPump.Instance.StopAnimation(a, true)), x = 10f,
                      calls = 1 },
                new { what = "cleared",
                      act = (Action<KitAnimation>)(a => KitAnimationPump.Instance.ClearAnimations(subject)), x = 0f,
                      calls = 0 },
            };
            foreach (var c in cases)
            {
                subject.transform.localPosition = Vector3.zero;
                calls.Clear();
                KitTranslation move = KitTranslation.Launch(subject, KitAnimation.ANIM_MODE.To, new Vector3(10, 0, 0),
                                                            KitAnimation.Linear, 100, 0, null, a => calls.Add(c.what));
                KitAnimationPump.Instance.Add(move);
                int count = KitAnimationPump.Instance.AnimationCount;
                c.act(move);
                Assert.AreEqual(c.x, subject.transform.localPosition.x, 0.5f, c.what);
                Assert.AreEqual(c.calls, calls.Count, c.what);
                Assert.AreEqual(count - 1, KitAnimationPump.Instance.AnimationCount,
                                c.what + ": added once, removed once");
            }
        }

        [Test]
        public void ATransformTweenTakesItsStartWhenItsDelayEnds()
        {
            GameObject subject = Make("Late", Vector3.zero);
            KitTranslation.Launch(subject, KitAnimation.ANIM_MODE.To, new Vector3(0, 10, 0), KitAnimation.Linear, 0.2f,
                                  0.5f, null, null);
            SpriteKitPlayer.Run(5);
            subject.transform.localPosition = new Vector3(4, 6, 0);
            SpriteKitPlayer.Run(25);
            Vector3 midway = subject.transform.localPosition;
            Assert.That(midway.x > 0.5f && midway.x < 3.5f,
                        "eased from the start read when the delay ended: " + midway);
            Assert.That(midway.y > 6.5f && midway.y < 9.5f,
                        "eased from the start read when the delay ended: " + midway);
            SpriteKitPlayer.Run(40);
            Assert.AreEqual(new Vector3(0, 10, 0), subject.transform.localPosition, "the target holds");
            GameObject scaled = Make("Grown", Vector3.zero);
            scaled.transform.localScale = new Vector3(2, 1, 1);
            KitScaleAnimation.Launch(scaled, KitAnimation.ANIM_MODE.By, new Vector3(2, 2, 2), KitAnimation.Linear, 0.1f,
                                     0, null, null);
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(new Vector3(4, 2, 2), scaled.transform.localScale);
        }

        // A repeat whose step is longer than its cycle folds the time by the cycle; a time scale that
        // is negative or not a number holds every animation still.
        [Test]
        public void TimeScalesAndLongStepsStayInRange()
        {
            KitAnimationPump.TimeScale = -2;
            Assert.AreEqual(0, KitAnimationPump.TimeScale);
            KitAnimationPump.TimeScale = float.NaN;
            Assert.AreEqual(0, KitAnimationPump.TimeScale);
            try
            {
                GameObject subject = Make("Looped", Vector3.zero);
                KitTranslation loop =
                    KitTranslation.Launch(subject, KitAnimation.ANIM_MODE.FromTo, Vector3.zero, new Vector3(1, 0, 0),
                                          KitAnimation.Linear, -1, 0, null, null);
                loop.pingPong = false;
                SpriteKitPlayer.Run(5);
                Assert.AreEqual(0, loop.TimeElapsed, "held still");
                Assert.IsTrue(loop.Step(2.5f));
                Assert.AreEqual(0.5f, loop.TimeElapsed, 1e-5f);
                Assert.AreEqual(0.5f, subject.transform.localPosition.x, 1e-5f);
                loop.pingPong = true;
                Assert.IsTrue(loop.Step(0.75f));
                Assert.AreEqual(0.75f, loop.TimeElapsed, 1e-5f, "reflected at the far end");
                Assert.AreEqual(-1, loop.Direction);
                KitAnimationPump.Instance.StopAnimation(loop);
            }
            finally
            {
                KitAnimationPump.TimeScale = 1;
            }
        }

        static float Degrees(Quaternion a, Quaternion b)
        {
            float dot = Mathf.Abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
            return 2 * Mathf.Acos(Mathf.Min(1, dot)) * Mathf.Rad2Deg;
        }

        [Test]
        public void RotationsTurnBySphericalAndEulerSteps()
        {
            GameObject turned = Make("Turned", Vector3.zero);
            KitRotation.Launch(turned, KitAnimation.ANIM_MODE.To, new Vector3(0, 90, 0), KitAnimation.Linear, 0.2f, 0,
                               null, null);
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(45, Degrees(Quaternion.identity, turned.transform.localRotation), 6, "about half way");
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(0, Degrees(Quaternion.Euler(0, 90, 0), turned.transform.localRotation), 0.01f);

            GameObject late = Make("Late turn", Vector3.zero);
            KitRotation.Launch(late, KitAnimation.ANIM_MODE.By, new Vector3(0, 0, 30), KitAnimation.Linear, 0.1f, 0.2f,
                               null, null);
            SpriteKitPlayer.Run(2);
            late.transform.localRotation = Quaternion.Euler(0, 0, 10);
            SpriteKitPlayer.Run(30);
            Assert.AreEqual(0, Degrees(Quaternion.Euler(0, 0, 40), late.transform.localRotation), 0.01f,
                            "By turns on from the angles the delay ended on");

            GameObject wheel = Make("Wheel", Vector3.zero);
            KitRotateEuler.Launch(wheel, KitAnimation.ANIM_MODE.By, new Vector3(0, 0, 30), KitAnimation.Linear, 0.1f, 0,
                                  null, null);
            SpriteKitPlayer.Run(10);
            KitRotateEuler.Launch(wheel, KitAnimation.ANIM_MODE.By, new Vector3(0, 0, 30), KitAnimation.Linear, 0.1f, 0,
                                  null, null);
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(60, wheel.transform.localEulerAngles.z, 0.01f);
            KitRotateEuler.Launch(wheel, KitAnimation.ANIM_MODE.FromTo, new Vector3(0, 0, 0), new Vector3(0, 0, 120),
                                  KitAnimation.Linear, 0.2f, 0, null, null);
            Assert.AreEqual(0, wheel.transform.localEulerAngles.z, 0.01f,
                            "FromTo without a delay writes its start at once");
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(60, wheel.transform.localEulerAngles.z, 8, "Euler angles step linearly");
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(120, wheel.transform.localEulerAngles.z, 0.01f);
        }

        [Test]
        public void ReturningMotionsEndWhereTheyStarted()
        {
            GameObject hit = Make("Hit", new Vector3(1, 2, 3));
            KitPunchPosition.Launch(hit, new Vector3(2, 0, 0), 0.5f, 0, null, null);
            float furthest = 0;
            for (int i = 0; i < 24; ++i)
            {
                SpriteKitPlayer.Run(1);
                furthest = Mathf.Max(furthest, Mathf.Abs(hit.transform.localPosition.x - 1));
                Assert.AreEqual(2, hit.transform.localPosition.y, "the punch moves only its own axes");
            }
            Assert.That(furthest > 0.5f && furthest <= 2, "springs out: " + furthest);
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(new Vector3(1, 2, 3), hit.transform.localPosition, "and back");

            // The jitter shrinks to nothing by the end.
            GameObject crashed = Make("Crashed", Vector3.zero);
            KitCrashPosition crash = KitCrashPosition.Launch(crashed, new Vector3(4, 4, 0), 1, 0, null, null);
            SpriteKitPlayer.Run(45);
            Assert.That(crashed.transform.localPosition.magnitude <= 4 * 1.5f * (1 - crash.TimeElapsed) + 1e-3f);
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(Vector3.zero, crashed.transform.localPosition);

            // A negative size asks for one drawn between 1 and its absolute value; a shake decays.
            GameObject shaken = Make("Shaken", Vector3.zero);
            KitShakeRotation.Launch(shaken, new Vector3(0, 0, -3), new Vector3(0, 0, 2), 0.4f, 0, null, null);
            float peak = 0;
            for (int i = 0; i < 19; ++i)
            {
                SpriteKitPlayer.Run(1);
                float z = Mathf.DeltaAngle(0, shaken.transform.localEulerAngles.z);
                peak = Mathf.Max(peak, Mathf.Abs(z));
                Assert.That(Mathf.Abs(z) <= 3.001f, "within the drawn size: " + z);
            }
            Assert.That(peak > 0.2f, "it shook: " + peak);
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(Quaternion.identity, shaken.transform.localRotation);

            // A second punch of the kind ends the first at its start, then runs around its own.
            GameObject pressed = Make("Pressed", Vector3.zero);
            KitPunchScale first = KitPunchScale.Launch(pressed, new Vector3(1, 1, 0), 1, 0, null, null);
            SpriteKitPlayer.Run(3);
            Vector3 midway = pressed.transform.localScale;
            var ends = new List<string>();
            first.CompletedDelegate = a => ends.Add("first");
            KitPunchScale.Launch(pressed, new Vector3(1, 1, 0), 0.2f, 0, null, a => ends.Add("second"));
            CollectionAssert.AreEqual(new[] { "first" }, ends);
            SpriteKitPlayer.Run(15);
            CollectionAssert.AreEqual(new[] { "first", "second" }, ends);
            Assert.AreEqual(midway, pressed.transform.localScale,
                            "the second returns to the value it took at its call");

            // The undamped swing keeps its size to the end and stops exactly at the start.
            GameObject swung = Make("Swung", Vector3.zero);
            KitSmoothShakePosition.Launch(swung, new Vector3(0, 5, 0), 1, 1, 0, null, null);
            SpriteKitPlayer.Run(38);
            Assert.AreEqual(-5 * Mathf.Sin(2 * Mathf.PI * 0.25f), swung.transform.localPosition.y, 0.6f,
                            "three quarters in");
            SpriteKitPlayer.Run(15);
            Assert.AreEqual(Vector3.zero, swung.transform.localPosition);
        }

        [Test]
        public void MaterialsAndSoundsFadeToo()
        {
            GameObject lamp = Make("Lamp", Vector3.zero);
            var renderer = (Renderer)lamp.AddComponent("MeshRenderer");
            var shared = Keep(new Material(Shader.Find("Kit/Sprite")));
            shared.color = Color.white;
            renderer.sharedMaterial = shared;
            var settings = new KitAnimationSettings(null);
            settings.mode = KitAnimation.ANIM_MODE.To;
            settings.color = new Color(1, 0, 0, 0.5f);
            settings.duration = 0.1f;
            KitAnimation fade = KitAnimationPump.Instance.GetAnimation(KitAnimation.ANIM_TYPE.FadeMaterial);
            Assert.IsTrue(fade.Start(lamp, settings));
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(new Color(1, 0, 0, 0.5f), renderer.material.color);
            Assert.AreEqual(Color.white, shared.color, "the renderer's own instance, not the shared material");
            KitAnimation refused = KitAnimationPump.Instance.GetAnimation(KitAnimation.ANIM_TYPE.FadeMaterial);
            Assert.IsFalse(refused.Start(Make("No renderer", Vector3.zero), settings));
            KitAnimation noClip = KitAnimationPump.Instance.GetAnimation(KitAnimation.ANIM_TYPE.PlayClip);
            Assert.IsFalse(noClip.Start(lamp, settings), "no Animation component");

            GameObject speaker = Make("Speaker", Vector3.zero);
            var source = (AudioSource)speaker.AddComponent(typeof(AudioSource));
            source.volume = 0.2f;
            KitFadeVolume rising = KitFadeVolume.Launch(source, KitAnimation.ANIM_MODE.By, 0.1f, KitAnimation.Linear,
                                                        -0.1f, 0, null, null);
            rising.pingPong = false;
            SpriteKitPlayer.Run(16);
            Assert.AreEqual(0.5f, source.volume, 0.03f, "each repeat adds the change again");
            KitAnimationPump.Instance.StopAnimation(rising);
            source.pitch = 1;
            KitFadePitch.Launch(source, KitAnimation.ANIM_MODE.FromTo, 0.5f, 2f, KitAnimation.Linear, 0.2f, 0, null,
                                null);
            Assert.AreEqual(0.5f, source.pitch, 1e-5f, "FromTo without a delay writes its start at once");
            SpriteKitPlayer.Run(15);
            Assert.AreEqual(2f, source.pitch, 1e-5f);
        }
    }
}
