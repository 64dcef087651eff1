using Morvask.Testing;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The per-step effect of a combo follows the attacker's playback speed.
    [TestFixture]
    public class TimedTrailEffectTests
    {
        readonly SceneMaker scene = new SceneMaker();
        int previousQuality;
        // The blade's trail of the step effect made last.
        WeaponTrail trail;

        [SetUp]
        public void RaiseTheQuality()
        {
            previousQuality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(2);
            scene.Add<Camera>("Main camera").tag = "MainCamera";
        }

        [TearDown]
        public void ClearTheScene()
        {
            QualityManager.Instance.SetLevel(previousQuality);
            scene.Clear();
        }

        // A step effect with a blade under it, not yet woken.
        TimedTrailEffect StepEffect()
        {
            GameObject effect = scene.Make("Step effect");
            effect.active = false;
            var timed = (TimedTrailEffect)effect.AddComponent(typeof(TimedTrailEffect));
            timed.lifetime = 1.0f;
            timed.trailOnTime = 0.4f;
            timed.trailOffTime = 0.4f;
            GameObject blade = scene.Make("Blade");
            blade.transform.parent = effect.transform;
            trail = (WeaponTrail)blade.AddComponent(typeof(WeaponTrail));
            Transform tip = scene.Make("Tip").transform;
            tip.parent = blade.transform;
            tip.localPosition = Vector3.up;
            trail.basePoint = blade.transform;
            trail.tipPoint = tip;
            return timed;
        }

        [Test]
        public void TwiceTheSpeedHalvesEveryTime()
        {
            TimedTrailEffect timed = StepEffect();
            GameObject effect = timed.gameObject;
            timed.Init(2.0f);
            scene.Keep(trail.trailObject);
            Assert.AreSame(trail, timed.trail);
            Assert.IsFalse(trail.active, "the trail waits for its time");
            effect.active = true;
            scene.Run(0.18f);
            Assert.IsFalse(trail.active);
            scene.Run(0.04f);
            Assert.IsTrue(trail.active && trail.emit, "on after 0.2 s");
            scene.Run(0.2f);
            Assert.IsFalse(trail.active || trail.emit, "off 0.2 s later");
            scene.Run(0.1f);
            Assert.IsTrue(effect == null, "gone after half its lifetime");
        }

        // The lowest quality builds no ribbon: the step's swing switches nothing on and throws nothing.
        [Test]
        public void AtTheLowestQualityTheSwingDrawsNoRibbon()
        {
            QualityManager.Instance.SetLevel(0);
            TimedTrailEffect timed = StepEffect();
            GameObject effect = timed.gameObject;
            timed.Init(1.0f);
            Assert.IsNull(trail.trailObject, "no ribbon is built");
            effect.active = true;
            bool switchedOn = false;
            using (var log = new LogCapture())
            {
                for (int frame = 0; frame < 40 && effect != null; ++frame)
                {
                    effect.transform.position = new Vector3(0.2f * frame, 0f, 0f);
                    effect.transform.rotation = Quaternion.Euler(0f, 0f, 9f * frame);
                    scene.Run(0.02f);
                    switchedOn |= trail != null && trail.active;
                }
                Assert.IsEmpty(log.Errors, "the swing throws nothing");
            }
            Assert.IsFalse(switchedOn, "its time comes with nothing to switch on");
        }
    }
}
